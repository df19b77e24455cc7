"""quickpick under GNOME Shell without its extension: one dialog saying how to turn it on,
and nothing else (no menu, nothing typed)."""
import unittest

from gnomee2e import GnomeScenario, read_events, wait_probe


class GnomeWithoutExtension(GnomeScenario):
    with_extension = False

    def test_a_dialog_says_how_to_turn_the_extension_on(self):
        window, read, _ = self.keylog()
        self.write_menus({"default.pop": "&Greeting=hello\n"})
        process, probe_log = self.start_quickpick()
        message = wait_probe(probe_log, lambda w: w["kind"] == "message",
                             what="the dialog that says how to turn the extension on")
        self.assertIn("gnome-extensions enable quickpick@quickpick.org", message["text"])
        self.assertIn("log in again", message["text"])
        # The dialog is mapped before the shell gives it the keyboard; a Return in between
        # would go to the window in front.
        wait_probe(probe_log, lambda w: w["kind"] == "focus" and w["window"] == message["window"],
                   what="the dialog focused")
        self.session.keys("Return")
        self.assertEqual(self.wait_exit(process), 0)
        # One dialog window (the probe may report one window more than once).
        dialogs = {w["window"] for w in read_events(probe_log) if w["kind"] == "message"}
        self.assertEqual(len(dialogs), 1, dialogs)
        self.wait_focus(window)
        self.assert_nothing_typed(read)


if __name__ == "__main__":
    unittest.main()
