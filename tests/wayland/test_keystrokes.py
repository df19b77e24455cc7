"""Typing on sway: Quickpick's own virtual keyboard types the scripts of the X11 tests, every
named token, characters no key of the layout has (in foot as in GTK) and a long mixed text
exactly, a shortcut fires in a GTK window (keystroke_cases.py), and the user's Caps Lock
changes nothing."""
import os
import sys

from keystroke_cases import ENTRIES, NAMED, NAMED_KEYSYMS, WORLD, KeystrokeCases, presses
from wle2e import Scenario, wait_text

sys.path.append(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "x11"))
from mixed_text import mixed_text  # noqa: E402

CAPS_LOCK = 66  # its keycode on the rig's keyboard


class Keystrokes(KeystrokeCases, Scenario):
    extra_entries = KeystrokeCases.extra_entries + ["&named keys=" + NAMED]

    def test_named_tokens_press_their_keys(self):
        _, read, log = self.keylog()
        self.assertEqual(self.pick(["n"]), 0)
        self.assertEqual(wait_text(read, "adtvx"), "adtvx")
        self.assertEqual([e["name"] for e in presses(log)], NAMED_KEYSYMS)

    def test_caps_lock_on_the_users_keyboard_neither_changes_the_text_nor_goes_off(self):
        # The compositor gives clients the modifiers of the keyboard each key comes from: the
        # script comes out in its own case on Quickpick's keyboard, and the user's keyboard
        # still has Caps Lock on afterwards.
        script, expected = ENTRIES["&capitals"]
        _, read, log = self.keylog()
        self.session.keys("Caps_Lock")
        try:
            self.assertEqual(self.pick(["c"]), 0)
            self.assertEqual(wait_text(read, expected), expected)
            self.session.keys("a")
            self.assertEqual(wait_text(read, expected + "A"), expected + "A")
        finally:
            self.session.keys("Caps_Lock")
        self.assert_every_key_up(log, rig_keys={CAPS_LOCK})

    def test_characters_beyond_the_layout_arrive_exactly_in_foot(self):
        read = self.foot()[1]
        self.assertEqual(self.pick(["w"]), 0)
        self.assertEqual(wait_text(read, WORLD), WORLD)

    def test_a_long_mixed_text_arrives_exactly_in_foot(self):
        # 2,000 characters, 400 of them beyond a US keymap: more distinct ones than a keymap
        # has spare keycodes for in one go, so the keyboard changes keymaps between chunks.
        text = mixed_text(2000)
        self.write_menus({"default.pop": "&long=" + text + "\n"})
        _, read = self.foot()
        self.assertEqual(self.pick(["l"]), 0)
        self.assertEqual(wait_text(read, text, timeout=120), text)
