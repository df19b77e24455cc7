"""Typing on sway: Quickpick's own virtual keyboard types the scripts of the X11 tests, every
named token, characters no key of the layout has and a long mixed text exactly, and a
shortcut fires in a GTK window."""
import contextlib
import importlib.util
import os
import sys

from wle2e import Scenario, read_events, wait_text, wait_until

X11_TESTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "x11")
sys.path.append(X11_TESTS)
from mixed_text import mixed_text  # noqa: E402

# The scripts and what they give, shared with the X11 tests: the translation is the same.
_spec = importlib.util.spec_from_file_location("x11_keystrokes",
                                               os.path.join(X11_TESTS, "test_keystrokes.py"))
x11_keystrokes = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(x11_keystrokes)
ENTRIES, NAMED, NAMED_KEYSYMS = (x11_keystrokes.ENTRIES, x11_keystrokes.NAMED,
                                 x11_keystrokes.NAMED_KEYSYMS)
presses = x11_keystrokes.presses
CONTROL = 4
CAPS_LOCK = 66  # its keycode on the rig's keyboard


class Keystrokes(Scenario):
    def setUp(self):
        super().setUp()
        lines = [f"{label}={script}" for label, (script, _) in ENTRIES.items()]
        lines += ["&named keys=" + NAMED, "&world=Grüße — 5 € Ж 😀"]
        self.write_menus({"default.pop": "\n".join(lines) + "\n"})

    def assert_every_key_up(self, log, rig_keys=()):
        """Every key pressed in the window is released, once the window has logged what it
        has been sent (a release still on its way is waited for, two seconds at most).
        `rig_keys` are keycodes that only the rig's keyboard pressed: not the run's to
        release."""
        def keycodes():
            return {kind: sorted(e["keycode"] for e in read_events(log) if e["event"] == kind
                                 and e["keycode"] not in rig_keys)
                    for kind in ("press", "release")}

        with contextlib.suppress(TimeoutError):
            wait_until(lambda: (lambda k: k["press"] == k["release"])(keycodes()), 2)
        seen = keycodes()
        self.assertEqual(seen["release"], seen["press"], "a key left down")

    def test_each_script_arrives_as_its_text(self):
        for label, (script, expected) in ENTRIES.items():
            with self.subTest(script):
                _, read, log = self.keylog()
                key = label[label.index("&") + 1]
                self.assertEqual(self.pick([key]), 0)
                self.assertEqual(wait_text(read, expected), expected)
                self.assert_every_key_up(log)
                self.session.end_processes(self.started)

    def test_named_tokens_press_their_keys(self):
        _, read, log = self.keylog()
        self.assertEqual(self.pick(["n"]), 0)
        self.assertEqual(wait_text(read, "adtvx"), "adtvx")
        self.assertEqual([e["name"] for e in presses(log)], NAMED_KEYSYMS)

    def test_ctrl_a_fires_as_a_shortcut_in_a_gtk_window(self):
        # "old", Ctrl+A selects it all, "new" replaces it: only a real shortcut gives "new".
        _, read, log = self.keylog()
        self.assertEqual(self.pick(["r"]), 0)
        self.assertEqual(wait_text(read, "new"), "new")
        ctrl_a = [e for e in presses(log) if e["name"] == "a" and e["state"] & CONTROL]
        self.assertEqual(len(ctrl_a), 1)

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

    def test_characters_beyond_the_layout_arrive_exactly_in_foot_and_gtk(self):
        expected = "Grüße — 5 € Ж 😀"
        for name, start in (("foot", lambda: self.foot()[1]),
                            ("key log", lambda: self.keylog()[1])):
            with self.subTest(name):
                read = start()
                self.assertEqual(self.pick(["w"]), 0)
                self.assertEqual(wait_text(read, expected), expected)
                self.session.end_processes(self.started)

    def test_a_long_mixed_text_arrives_exactly_in_foot(self):
        # 2,000 characters, 400 of them beyond a US keymap: more distinct ones than a keymap
        # has spare keycodes for in one go, so the keyboard changes keymaps between chunks.
        text = mixed_text(2000)
        self.write_menus({"default.pop": "&long=" + text + "\n"})
        _, read = self.foot()
        self.assertEqual(self.pick(["l"]), 0)
        self.assertEqual(wait_text(read, text, timeout=120), text)
