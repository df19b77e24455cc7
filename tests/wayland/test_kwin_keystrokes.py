"""Typing on KWin: fake input presses the keys of KWin's layout for the scripts of the X11
tests, their tokens and Ctrl+A as a shortcut, and enters the characters no key has by their
code point (Ctrl+Shift+U), which a GTK window takes exactly; no key stays down."""
import contextlib
import importlib.util
import os

from kwine2e import KWinScenario, read_events, wait_text, wait_until

X11_TESTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "x11")
_spec = importlib.util.spec_from_file_location("x11_keystrokes",
                                               os.path.join(X11_TESTS, "test_keystrokes.py"))
x11_keystrokes = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(x11_keystrokes)
ENTRIES = x11_keystrokes.ENTRIES
presses = x11_keystrokes.presses
CONTROL = 4
WORLD = "Grüße — 5 € Ж 😀"


class KWinKeystrokes(KWinScenario):
    def setUp(self):
        super().setUp()
        lines = [f"{label}={script}" for label, (script, _) in ENTRIES.items()]
        lines += ["&world=" + WORLD]
        self.write_menus({"default.pop": "\n".join(lines) + "\n"})

    def assert_every_key_up(self, log):
        """Every key pressed in the window is released, once the window has logged what it
        has been sent (a release still on its way is waited for, two seconds at most)."""
        def keycodes():
            return {kind: sorted(e["keycode"] for e in read_events(log) if e["event"] == kind)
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

    def test_ctrl_a_fires_as_a_shortcut_in_a_gtk_window(self):
        # "old", Ctrl+A selects it all, "new" replaces it: only a real shortcut gives "new".
        _, read, log = self.keylog()
        self.assertEqual(self.pick(["r"]), 0)
        self.assertEqual(wait_text(read, "new"), "new")
        ctrl_a = [e for e in presses(log) if e["name"] == "a" and e["state"] & CONTROL]
        self.assertEqual(len(ctrl_a), 1)
        self.assert_every_key_up(log)

    def test_characters_beyond_the_layout_arrive_exactly_in_a_gtk_window(self):
        _, read, log = self.keylog()
        self.assertEqual(self.pick(["w"]), 0)
        self.assertEqual(wait_text(read, WORLD), WORLD)
        self.assert_every_key_up(log)
        # Nothing is left half-entered: the next key is plain text.
        self.session.keys("z")
        self.assertEqual(wait_text(read, WORLD + "z"), WORLD + "z")
