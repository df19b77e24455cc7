"""Launch entries, pop-edit and the keystroke entry whose window has gone: a program with
parameters (by path and by name on PATH), a document through the desktop's default
application, the menu file through the default application for plain text, and the "No
Keystroke Sent!!!" message for a window that has gone or cannot get the focus back. On a
desktop without mime data: a document through the application whose desktop file lists its
type, a web address through $BROWSER, pop-edit through the application for plain text, and a
message for whatever nothing can start or open."""
import os
import subprocess

from x11e2e import (WAIT_SECONDS, Scenario, read_events, read_text, wait_text, wait_until,
                    xsession)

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


class LaunchingWithoutMimeData(Scenario):
    """A system on which update-desktop-database never ran: no mimeinfo.cache and no
    mimeapps.list anywhere, so GIO names no default application for anything, while the
    desktop files still list their types. The data folders are the test's own: one with a
    recorder that lists text/plain, one with no application at all; both hold the system's
    mime database, from which content types are guessed."""

    def setUp(self):
        super().setUp()
        self.bin = os.path.join(self.folder, "bin")
        os.makedirs(self.bin, exist_ok=True)
        self.writer = os.path.join(self.bin, "qp-writer")
        with open(self.writer, "w") as f:
            f.write(WRITER)
        os.chmod(self.writer, 0o755)
        self.out = os.path.join(self.folder, "out.txt")
        with_recorder = self.data_folder("with-recorder")
        with open(os.path.join(with_recorder, "applications", "qp-recorder.desktop"), "w") as f:
            f.write("[Desktop Entry]\nType=Application\nName=Recorder\n"
                    f"Exec={self.writer} {self.out} opened %f\nMimeType=text/plain;\n")
        no_config = os.path.join(self.folder, "no-config")
        os.makedirs(no_config, exist_ok=True)
        self.env = dict(self.session.env, XDG_DATA_DIRS=with_recorder, XDG_CONFIG_DIRS=no_config)
        # Nothing at all to open with: no application, and no browser, terminal or editor on
        # PATH (an empty folder).
        self.bare_env = dict(self.env, XDG_DATA_DIRS=self.data_folder("no-applications"),
                             PATH=os.path.join(self.folder, "no-programs"))
        os.makedirs(self.bare_env["PATH"], exist_ok=True)
        for path in (self.session.config, self.session.data):
            self.assertFalse(os.path.exists(os.path.join(path, "mimeapps.list")))
        self.session.move_pointer(300, 200)

    def data_folder(self, name):
        """A data folder with an empty applications/ and the system's mime database."""
        folder = os.path.join(self.folder, name)
        os.makedirs(os.path.join(folder, "applications"), exist_ok=True)
        if os.path.isdir("/usr/share/mime"):
            os.symlink("/usr/share/mime", os.path.join(folder, "mime"))
        return folder

    def write_file(self, name, content=b"a document\n"):
        path = os.path.join(self.folder, name)
        with open(path, "wb") as f:
            f.write(content)
        return path

    def start_entry(self, menu, key, env):
        """Starts quickpick over an xterm with `menu` as default.pop and picks `key`; returns
        (process, probe log)."""
        self.write_menus({"default.pop": menu})
        self.xterm()
        process, probe_log = self.start_quickpick(env)
        self.wait_menu(probe_log)
        self.session.keys(key)
        return process, probe_log

    def wait_end_or_message(self, process, probe_log):
        """The message dialog the run shows, or None once it has ended without one."""
        def message():
            return next((w for w in read_events(probe_log) if w["kind"] == "message"), None)

        wait_until(lambda: process.poll() is not None or message(), WAIT_SECONDS,
                   interval=0.05, what="a message or the run's end")
        return message()

    def run_entry_recorded(self, menu, key, env, expected):
        """Picks the entry and gives what the recorder wrote once it is `expected`; fails at
        once with the message's text when the run shows one in place of ending."""
        if os.path.exists(self.out):
            os.remove(self.out)
        process, probe_log = self.start_entry(menu, key, env)
        try:
            box = self.wait_end_or_message(process, probe_log)
            if box:
                self.fail(f"the run said: {box['text']} ({box['secondary']})")
            self.assertEqual(self.wait_exit(process), 0)
            return wait_text(lambda: read_text(self.out), expected)
        finally:
            self.session.end_processes(self.started)

    def test_a_document_opens_in_the_application_whose_desktop_file_lists_its_type(self):
        # A C source is text/x-csrc, which is text/plain: the recorder lists only the latter.
        for name, file in [("its own type", "notes.txt"), ("a type it belongs to", "hello.c")]:
            with self.subTest(name):
                document = self.write_file(file, b"int main(void) { return 0; }\n")
                expected = f"opened\n{document}\n"
                self.assertEqual(self.run_entry_recorded(f'&Open="{document}"\n', "o",
                                                         self.env, expected), expected)

    def test_a_web_address_goes_to_the_browser_that_BROWSER_names(self):
        url = "https://www.debian.org/"
        cases = [
            ("an entry that cannot start is passed over; the address goes last",
             f"/nonexistent/browser:{self.writer} {self.out} browser", f"browser\n{url}\n"),
            ("the address in place of %s",
             f"{self.writer} {self.out} browser --new %s --tab", f"browser\n--new\n{url}\n--tab\n"),
        ]
        for name, browser, expected in cases:
            with self.subTest(name):
                self.assertEqual(self.run_entry_recorded(f'&Web="{url}"\n', "w",
                                                         dict(self.env, BROWSER=browser),
                                                         expected), expected)

    def test_pop_edit_opens_in_the_application_whose_desktop_file_lists_plain_text(self):
        expected = f"opened\n{os.path.join(self.menus, 'default.pop')}\n"
        self.assertEqual(self.run_entry_recorded("pop-edit this &menu\n", "m", self.env,
                                                 expected), expected)

    def test_what_nothing_can_start_or_open_is_said_and_the_run_ends(self):
        picture = self.write_file("picture.png", b"\x89PNG\r\n\x1a\n\0\0\0\rIHDR")
        missing = os.path.join(self.folder, "missing.txt")
        broken = os.path.join(self.bin, "qp-broken")
        with open(broken, "w") as f:
            f.write("#!/nonexistent/interpreter\n")
        os.chmod(broken, 0o755)
        url = "https://www.debian.org/"
        menu_file = os.path.join(self.menus, "default.pop")
        cases = [
            ("a document of a type no application lists", f'&Open="{picture}"\n', "o", self.env,
             f"Nothing can open \u201c{picture}\u201d", "No application is set up for image/png."),
            ("a document that is not there", f'&Open="{missing}"\n', "o", self.env,
             f"Nothing can open \u201c{missing}\u201d", "No such file or directory."),
            ("a web address with no browser", f'&Web="{url}"\n', "w", self.bare_env,
             f"Nothing can open \u201c{url}\u201d",
             "No application is set up for x-scheme-handler/https, and no web browser was found."),
            ("pop-edit with no application for text and no editor", "pop-edit this &menu\n", "m",
             self.bare_env, f"Nothing can open \u201c{menu_file}\u201d",
             "No application is set up for text/plain, and no editor could be started in "
             "x-terminal-emulator."),
            ("a program that cannot start", f'&Run="{broken} now"\n', "r", self.env,
             f"Cannot start \u201c{broken}\u201d", "No such file or directory."),
        ]
        for name, menu, key, env, text, details in cases:
            with self.subTest(name):
                process, probe_log = self.start_entry(menu, key, env)
                try:
                    box = self.wait_end_or_message(process, probe_log)
                    self.assertIsNotNone(box, "the run ended without a message")
                    self.assertEqual((box["title"], box["text"], box["secondary"]),
                                     ("Error", text, details))
                    self.press_ok(box)
                    self.assertEqual(self.wait_exit(process), 0)
                finally:
                    self.session.end_processes(self.started)
