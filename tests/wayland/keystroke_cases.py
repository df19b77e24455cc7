"""The typing cases every Wayland desktop passes, whichever way its keys go in (a virtual
keyboard of Quickpick's own on wlroots, KWin's fake input): the scripts of the X11 tests,
Ctrl+A as a shortcut in a GTK window and characters beyond the layout, each with no key left
down. A scenario file mixes `KeystrokeCases` into its desktop's Scenario; the cases only a
desktop has stay in its file."""
import contextlib
import importlib.util
import os

from wle2e import read_events, wait_text, wait_until

X11_TESTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "x11")
# The scripts and what they give, shared with the X11 tests: the translation is the same.
_spec = importlib.util.spec_from_file_location("x11_keystrokes",
                                               os.path.join(X11_TESTS, "test_keystrokes.py"))
x11_keystrokes = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(x11_keystrokes)
ENTRIES, NAMED, NAMED_KEYSYMS = (x11_keystrokes.ENTRIES, x11_keystrokes.NAMED,
                                 x11_keystrokes.NAMED_KEYSYMS)
presses = x11_keystrokes.presses
CONTROL = 4
WORLD = "Grüße — 5 € Ж 😀"


def keys_left_down(log, rig_keys=()):
    """The keycodes whose last event in the window's log is a press. A release with no press
    before it is no key down: the rig's access key that picked the entry goes down while the
    overlay holds the keyboard and may come up once the window has it again. `rig_keys` are
    keycodes only the rig's keyboard pressed, not the run's to release."""
    last = {}
    for event in read_events(log):
        if event["event"] in ("press", "release") and event["keycode"] not in rig_keys:
            last[event["keycode"]] = event["event"]
    return sorted(code for code, kind in last.items() if kind == "press")


class KeystrokeCases:
    # Lines of default.pop beside the scripts of ENTRIES.
    extra_entries = ["&world=" + WORLD]

    def setUp(self):
        super().setUp()
        lines = [f"{label}={script}" for label, (script, _) in ENTRIES.items()]
        self.write_menus({"default.pop": "\n".join(lines + self.extra_entries) + "\n"})

    def assert_every_key_up(self, log, rig_keys=()):
        """Every key pressed in the window is released, once the window has logged what it
        has been sent (a release still on its way is waited for, two seconds at most)."""
        with contextlib.suppress(TimeoutError):
            wait_until(lambda: not keys_left_down(log, rig_keys), 2)
        self.assertEqual(keys_left_down(log, rig_keys), [], "a key left down")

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
