"""Typing into every application of the matrix on every window manager (tests/x11/desktops.py):
each cell (window manager x application) gets plain text, a keystroke script of tokens, a line
of characters that a US keymap has no key for, and the 2,000-character mixed text, each picked
from the real menu and compared exactly with what the application then holds; after each, no
key may be down and the keymap must be what it was.

One class per window manager (`python3 -m unittest -v desktop_matrix.Metacity`), one test per
application in it. By default only the cells of DEFAULT_CELLS run, every window manager and
every application at least once; QP_FULL_MATRIX=1 runs every cell. A failure names the cell,
the case and the first difference (the characters missing, spurious or wrong and where).
"""
import difflib
import os
import unittest

import desktops
from mixed_text import mixed_text
from test_keystrokes import ENTRIES
from x11e2e import ARTIFACTS, Scenario, wait_text

FULL_MATRIX = os.environ.get("QP_FULL_MATRIX") == "1"

# (label, script, text it makes with "\n" for each Enter). The access key is the label's first
# character.
CASES = [
    ("plain", ENTRIES["&plain"][0], ENTRIES["&plain"][1]),
    ("tokens", "one{ENTER}two {Shift}abc{SHIFTUP} a}b{}c{nope}!", "one\ntwo ABC a}bc!"),
    ("unicode", "Grüße — 5 € Ж 😀", "Grüße — 5 € Ж 😀"),
    ("mixed", mixed_text(), mixed_text()),
]

# Run by default: every window manager once, every application at least once.
DEFAULT_CELLS = {
    ("openbox", "firefox"),
    ("xfwm4", "writer"),
    ("metacity", "xterm"),
    ("metacity_composite", "mousepad"),
    ("mutter", "gedit"),
    ("fluxbox", "featherpad"),
    ("i3", "xterm"),
    ("none", "mousepad"),
}

# Cases that fail today, as measured, (window manager or None for every one, application,
# case). The default run skips them, naming the fault; the full matrix runs them, and a failure
# of one says so. Delete an entry once its cell passes.
KNOWN_FAILING = set()


def first_difference(expected, got):
    """Where `got` first departs from `expected`, in words: the characters missing, spurious
    or wrong there (with their code points), and how many characters differ in all."""
    def shown(text):
        return repr(text[:40]) + ("..." if len(text) > 40 else "") + " (" + " ".join(
            f"U+{ord(c):04X}" for c in text[:8]) + ")"

    matcher = difflib.SequenceMatcher(None, expected, got, autojunk=False)
    kind, i1, i2, j1, j2 = next(op for op in matcher.get_opcodes() if op[0] != "equal")
    where = f"at character {i1} (after {expected[max(0, i1 - 20):i1]!r})"
    if kind == "delete":
        what = f"missing {shown(expected[i1:i2])}"
    elif kind == "insert":
        what = f"spurious {shown(got[j1:j2])}"
    else:
        what = f"expected {shown(expected[i1:i2])}, got {shown(got[j1:j2])}"
    wrong = max(len(expected), len(got)) - sum(b.size for b in matcher.get_matching_blocks())
    return (f"{where}: {what}; {wrong} of {len(expected)} characters differ "
            f"({len(got)} arrived)")


class Matrix(Scenario):
    """The cells of one window manager (`window_manager`, one of desktops.WINDOW_MANAGERS)."""
    window_manager = None

    @classmethod
    def make_session(cls):
        return desktops.Desktop(f"matrix-{cls.window_manager.name}", cls.window_manager)

    def setUp(self):
        super().setUp()
        self.write_menus({"default.pop": "".join(f"&{label}={script}\n"
                                                 for label, script, _ in CASES)})
        self.session.move_pointer(300, 200)

    def check_cell(self, application):
        cell = f"{self.window_manager.name} x {application.name}"
        if not FULL_MATRIX and (self.window_manager.name, application.name) not in DEFAULT_CELLS:
            self.skipTest(f"{cell} runs in the full matrix (QP_FULL_MATRIX=1)")
        if not application.available():
            self.skipTest(f"{application.needs} is not installed")
        window, read = application.start(self)
        for label, _, text in CASES:
            known = {(self.window_manager.name, application.name, label),
                     (None, application.name, label)} & KNOWN_FAILING
            with self.subTest(cell=cell, case=label):
                if known and not FULL_MATRIX:
                    self.skipTest(f"{cell}, {label}: a known fault (KNOWN_FAILING), run by "
                                  "the full matrix (QP_FULL_MATRIX=1)")
                before = read()
                self.assertEqual(self.pick(label[0], window), 0, f"{cell}, {label}: the run")
                expected = before + text.replace("\n", application.enter)
                got = wait_text(read, expected)
                if got != expected:
                    # The case's own text, where what came before it is still there.
                    if got.startswith(before):
                        expected, got = expected[len(before):], got[len(before):]
                    self.fail(f"{cell}, {label}: {first_difference(expected, got)}"
                              + (" (in KNOWN_FAILING)" if known else ""))
                self.assert_keyboard_as_before(f"{cell}, {label}")
        # What a user would see: the last text in the application.
        self.session.screenshot(os.path.join(ARTIFACTS, f"{self.window_manager.name}-"
                                             f"{application.name}.png"))


def cell_test(application):
    def test(self):
        self.check_cell(application)
    test.__name__ = f"test_{application.name}"
    test.__doc__ = f"Every case typed into {application.name}."
    return test


def matrix_class(window_manager):
    name = ("NoWindowManager" if window_manager.name == "none" else
            "".join(part.capitalize() for part in window_manager.name.split("_")))
    members = {"window_manager": window_manager, "__module__": __name__,
               "__qualname__": name}
    members.update({f"test_{a.name}": cell_test(a) for a in desktops.APPLICATIONS})
    return type(name, (Matrix,), members)


for _manager in desktops.WINDOW_MANAGERS:
    _class = matrix_class(_manager)
    globals()[_class.__name__] = _class
del _manager, _class
del Matrix  # the base class alone has no cells


if __name__ == "__main__":
    unittest.main()
