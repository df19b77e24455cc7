"""The Wayland test rig itself: the rig's keyboard reaches foot and GTK windows exactly, its
pointer moves and clicks, and what it holds down is seen."""
import contextlib

from wle2e import WAIT_SECONDS, Scenario, read_events, wait_text, wait_until


class Rig(Scenario):
    def test_each_application_gives_back_exactly_what_the_keys_produce(self):
        # foot's terminal is raw: BackSpace arrives as its byte, Return as CR; the key log's
        # text view edits as a user sees.
        cases = [
            ("foot", lambda: self.foot()[1], "aB\x7f\rc"),
            ("key log", lambda: self.keylog()[1], "a\nc"),
        ]
        for name, start, expected in cases:
            with self.subTest(name):
                read = start()
                self.assertEqual(wait_text(read, ""), "")
                self.session.keys("a", "shift+b", "BackSpace", "Return", "c")
                self.assertEqual(wait_text(read, expected), expected)
                self.session.end_processes(self.started)

    def test_the_key_log_sees_the_modifier_state_the_rig_sends(self):
        _, read, log = self.keylog()
        self.session.keys("shift+a", "ctrl+a")
        self.assertEqual(wait_text(read, "A"), "A")

        # Ctrl+A types no text: the log is read once its press of a has come.
        def presses():
            return [(e["name"], e["state"] & 5) for e in read_events(log)
                    if e["event"] == "press"]

        with contextlib.suppress(TimeoutError):
            wait_until(lambda: any(name == "a" for name, _ in presses()), WAIT_SECONDS,
                       what="the press of a")
        self.assertEqual(presses(), [("Shift_L", 0), ("A", 1), ("Control_L", 0), ("a", 4)])

    def test_a_click_focuses_the_window_under_the_pointer(self):
        # Two windows side by side, the second in front; a click on the left half.
        self.foot("qp-left")
        self.foot("qp-right")
        self.assertEqual(self.session.focused()["app_id"], "qp-right")
        self.session.move_pointer(100, 500)
        self.session.click()
        self.session.wait_focused(app_id="qp-left")

    def test_keys_down_shows_a_held_key_until_it_is_let_go(self):
        self.session.command("down Control_L")
        self.assertEqual(self.session.keys_down(), ["29"])
        self.session.command("up Control_L")
        self.assertEqual(self.session.keys_down(), [])
