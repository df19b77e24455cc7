"""A mixed text for typing tests and benchmarks: characters of a US keyboard and, between them,
characters that a US keymap has no key for (accented Latin, Cyrillic, Greek, signs, CJK and
characters beyond U+FFFF), in a fixed order, so every run types the same."""

# On a US keyboard, at level 1 or 2. No "{" (it begins a token in a keystroke script), and no
# space at the end (a menu line loses its trailing spaces).
IN_KEYMAP = ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
             " .,;:!?'\"()[]}<>/\\|-_+=*&^%$#@~`")
# Not on a US keyboard: each needs a spare keycode.
OUTSIDE_KEYMAP = "éüßñøåçÆЖжЯщΩπλ€£¥—“”…•中日語😀🎉🚀𝄞"
# Thirty-two more, none of them in OUTSIDE_KEYMAP: with them a text has more characters outside
# the keymap than one keymap change carries (two on each of Debian's 19 spare keycodes).
CYRILLIC_CAPITALS = "".join(chr(c) for c in range(0x410, 0x430))
# OUTSIDE_KEYMAP, CYRILLIC_CAPITALS and more (Greek small letters, mathematical signs and
# arrows, card suits, CJK, emoji), each once: 110 characters outside the keymap, three keymap
# changes at 38 a change.
MANY_OUTSIDE = "".join(dict.fromkeys(
    OUTSIDE_KEYMAP + CYRILLIC_CAPITALS + "".join(chr(c) for c in range(0x3B1, 0x3CA))
    + "∑∞≈≠≤≥√∂∆←→↑↓♠♣♥♦★✓東京大阪漢字🙂🌍"))


def mixed_text(length=2000, outside_every=5, outside=OUTSIDE_KEYMAP):
    """`length` characters; every `outside_every`-th is one of `outside`, the others come
    from IN_KEYMAP, both in turn.

    mixed_text(10) -> "ahovéCJQXü"
    """
    out = []
    inside = taken = 0
    for i in range(1, length + 1):
        if i % outside_every == 0:
            out.append(outside[taken % len(outside)])
            taken += 1
        else:
            # A step of 7 through the printable keys mixes letters, digits, signs and spaces.
            out.append(IN_KEYMAP[(inside * 7) % len(IN_KEYMAP)])
            inside += 1
    text = "".join(out)
    assert not text.endswith(" ")
    return text
