"""The launch cases every Wayland desktop passes, the scenarios of the X11 tests
(tests/x11/test_launching.py, test_menu_files.py): a program started with its parameters, the
menu file opened in the desktop's application for plain text, "File Not Found Error" where no
menu file is, and "No Keystroke Sent!!!" for a window closed while the menu was open. Each
message is a GTK dialog that takes the keyboard and is answered with Return once the probe has
seen it get the focus; the window in front gets the keyboard back and nothing typed. A scenario
file mixes `LaunchingCases` into its desktop's Scenario and says what window is in front
(`front`)."""
import importlib.util
import os

from wle2e import read_events, read_text, wait_probe, wait_text

# The programs the X11 scenarios start and their default application: the same serve here.
_spec = importlib.util.spec_from_file_location(
    "x11_launching", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "x11",
                                  "test_launching.py"))
x11_launching = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(x11_launching)
WRITER = x11_launching.WRITER


class LaunchingCases:
    def front(self):
        """Starts the window keys go to, in front; returns (its process, a reader of its
        text)."""
        raise NotImplementedError

    def close_front(self, process):
        """Ends the window in front; returns once the desktop has seen it go."""
        self.session.end_processes([process])

    def setUp(self):
        super().setUp()
        self.bin = self.session.folder("bin")
        self.writer = os.path.join(self.bin, "qp-writer")
        with open(self.writer, "w") as f:
            f.write(WRITER)
        os.chmod(self.writer, 0o755)
        self.out = os.path.join(self.folder, "out.txt")
        x11_launching.make_recorder_default(self.session, self.writer, self.out)
        self.session.move_pointer(300, 200)

    def run_entry(self, menu, key):
        """Picks the entry of `key` from `menu` over the window in front; returns a reader of
        its text."""
        self.write_menus({"default.pop": menu})
        _, read = self.front()
        process, probe_log = self.start_quickpick()
        self.wait_menu(probe_log)
        self.session.keys(key)
        self.assertEqual(self.wait_exit(process), 0)
        return read

    def wait_message(self, probe_log):
        """The run's message dialog as the probe describes it, once it has the keyboard: it is
        mapped before the compositor gives it the focus, and a Return pressed in between goes
        to the window in front."""
        box = wait_probe(probe_log, lambda w: w["kind"] == "message", what="a message dialog")
        wait_probe(probe_log, lambda w: w["kind"] == "focus" and w["window"] == box["window"],
                   what="the message dialog focused")
        return box

    def answer_message(self, process, probe_log, read, title, text):
        """The run's message dialog says `text` under `title`; Return answers it, the run ends
        and the window in front, which has the keyboard again, gets nothing from the run."""
        box = self.wait_message(probe_log)
        self.assertEqual((box["title"], box["text"]), (title, text))
        self.assertEqual([b["label"] for b in box["buttons"]], ["_OK"])
        self.session.keys("Return")
        self.assertEqual(self.wait_exit(process), 0)
        self.assert_nothing_typed(read)

    def test_a_program_starts_with_its_parameters(self):
        read = self.run_entry(f'&Run="{self.writer} {self.out} one "two words" three"\n', "r")
        expected = "one\ntwo words\nthree\n"
        self.assertEqual(wait_text(lambda: read_text(self.out), expected), expected)
        self.assert_nothing_typed(read)

    def test_pop_edit_opens_the_menu_file_that_was_read(self):
        read = self.run_entry("pop-edit this &menu\n", "m")
        expected = f"opened\n{os.path.join(self.menus, 'default.pop')}\n"
        self.assertEqual(wait_text(lambda: read_text(self.out), expected), expected)
        self.assert_nothing_typed(read)

    def test_without_a_menu_file_the_file_not_found_message_is_shown(self):
        _, read = self.front()
        process, probe_log = self.start_quickpick()
        self.answer_message(process, probe_log, read, "Information", "File Not Found Error")
        self.assertEqual([w for w in read_events(probe_log) if w["kind"] == "menu"], [])

    # Cases of a window gone from the front while the menu is open: (name, what happens to
    # the window in front, its process, meanwhile). A desktop adds its own.
    def gone_cases(self):
        return [("closed", self.close_front)]

    def test_a_window_gone_from_the_front_gets_no_keys_and_a_message(self):
        for name, meanwhile in self.gone_cases():
            with self.subTest(name):
                self.session.end_processes(self.started)
                self.write_menus({"default.pop": "&Greeting=never typed\n"})
                front, read = self.front()
                process, probe_log = self.start_quickpick()
                self.wait_menu(probe_log)
                meanwhile(front)
                self.session.keys("g")
                box = self.wait_message(probe_log)
                self.assertEqual((box["title"], box["text"]), ("Error", "No Keystroke Sent!!!"))
                self.session.keys("Return")
                self.assertEqual(self.wait_exit(process), 0)
                self.assertEqual(read(), "")
