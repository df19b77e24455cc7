"""Launch entries, pop-edit and the keystroke entry whose window has gone: a program with
parameters (by path and by name on PATH), a document through the desktop's default
application, the menu file through the default application for plain text, and the "No
Keystroke Sent!!!" message for a window that has gone or cannot get the focus back."""
import os
import subprocess

from x11e2e import Scenario, read_text, wait_text, wait_until, xsession

WRITER = '#!/bin/sh\nout="$1"\nshift\nprintf "%s\\n" "$@" > "$out.new" && mv "$out.new" "$out"\n'


class Launching(Scenario):
    def setUp(self):
        super().setUp()
        self.bin = self.session.folder("bin")
        self.writer = os.path.join(self.bin, "qp-writer")
        with open(self.writer, "w") as f:
            f.write(WRITER)
        os.chmod(self.writer, 0o755)
        self.out = os.path.join(self.folder, "out.txt")
        # The default application for text/plain writes down what it was asked to open.
        applications = self.session.folder("data", "applications")
        with open(os.path.join(applications, "qp-recorder.desktop"), "w") as f:
            f.write("[Desktop Entry]\nType=Application\nName=Recorder\n"
                    f"Exec={self.writer} {self.out} opened %f\nMimeType=text/plain;\n")
        with open(os.path.join(self.session.config, "mimeapps.list"), "w") as f:
            f.write("[Default Applications]\ntext/plain=qp-recorder.desktop\n")
        self.document = os.path.join(self.folder, "notes.txt")
        with open(self.document, "w") as f:
            f.write("a document\n")
        self.session.move_pointer(300, 200)

    def run_entry(self, menu, key, env=None):
        self.write_menus({"default.pop": menu})
        window, read = self.xterm()
        process, probe_log = self.start_quickpick(env)
        self.wait_menu(probe_log)
        self.session.keys(key)
        self.assertEqual(self.wait_exit(process), 0)
        return read

    def test_a_program_starts_with_its_parameters(self):
        path_env = dict(self.session.env, PATH=self.bin + ":" + self.session.env["PATH"])
        cases = [
            ("by its path", f'&Run="{self.writer} {self.out} one "two words" three"\n', None),
            ("by its name on PATH", f'&Run="qp-writer {self.out} one "two words" three"\n',
             path_env),
        ]
        for name, menu, env in cases:
            with self.subTest(name):
                if os.path.exists(self.out):
                    os.remove(self.out)
                read = self.run_entry(menu, "r", env)
                expected = "one\ntwo words\nthree\n"
                self.assertEqual(wait_text(lambda: read_text(self.out), expected), expected)
                self.assert_nothing_typed(read)
                self.session.end_processes(self.started)

    def test_a_document_opens_in_the_default_application(self):
        self.run_entry(f'&Notes="{self.document}"\n', "n")
        expected = f"opened\n{self.document}\n"
        self.assertEqual(wait_text(lambda: read_text(self.out), expected), expected)

    def test_pop_edit_opens_the_menu_file_that_was_read(self):
        self.run_entry("pop-edit this &menu\n", "m")
        expected = f"opened\n{os.path.join(self.menus, 'default.pop')}\n"
        self.assertEqual(wait_text(lambda: read_text(self.out), expected), expected)

    def test_a_window_closed_while_the_menu_is_open_gets_no_keys_and_a_message(self):
        self.write_menus({"default.pop": "&Gone=never typed\n"})
        window, read = self.xterm()
        process, probe_log = self.start_quickpick()
        self.wait_menu(probe_log)
        self.session.end_processes([p for p in self.started if p is not process])
        wait_until(lambda: window not in self.session.find_windows(), 30,
                   what="xterm's window gone")
        self.session.keys("g")
        box = self.wait_message(probe_log)
        self.assertEqual((box["title"], box["text"]), ("Error", "No Keystroke Sent!!!"))
        self.press_ok(box)
        self.assertEqual(self.wait_exit(process), 0)
        self.assertEqual(read(), "")

    def test_a_window_that_cannot_get_the_focus_back_gets_no_keys_and_a_message(self):
        # Another program takes the focus while the menu is open and takes it back whenever it
        # loses it, as if the window manager refused to activate the target: the keys would go
        # to that program, so none are sent.
        self.write_menus({"default.pop": "&Greeting=never typed\n"})
        _, read = self.xterm()
        process, probe_log = self.start_quickpick()
        self.wait_menu(probe_log)
        keeper = self.session.start([xsession.XTOOL, "keep-focus", "60000"],
                                    stdout=subprocess.PIPE)
        self.started.append(keeper)
        self.assertEqual(keeper.stdout.readline(), b"focused\n")
        self.session.keys("g")
        box = self.wait_message(probe_log)
        self.assertEqual((box["title"], box["text"]), ("Error", "No Keystroke Sent!!!"))
        self.press_ok(box)
        self.assertEqual(self.wait_exit(process), 0)
        self.assertEqual(read(), "")
