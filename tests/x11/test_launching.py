"""Launch entries, pop-edit and keystroke entries without their window: a program with
parameters (by path and by name on PATH), a started program that keeps none of quickpick's
lock, a document through the desktop's default application, the menu file through the default
application for plain text, the "No Keystroke Sent!!!" message for a window that has gone or
cannot get the focus back, and keys typed into the focus when no window is active. On a
desktop without mime data: a document through the application whose desktop file lists its
type, a web address through $BROWSER, pop-edit through the application for plain text, and a
message for whatever nothing can start or open."""
import contextlib
import os
import signal
import subprocess

from x11e2e import (WAIT_SECONDS, Scenario, read_events, read_text, wait_text, wait_until,
                    xsession)

WRITER = '#!/bin/sh\nout="$1"\nshift\nprintf "%s\\n" "$@" > "$out.new" && mv "$out.new" "$out"\n'
# Writes its process id into $1, then becomes a program that runs until it is ended.
HOLDER = '#!/bin/sh\necho $$ > "$1.new" && mv "$1.new" "$1"\nexec sleep infinity\n'


def descriptors_of(pid, path):
    """The descriptors of process `pid` that are open on the file at `path`."""
    target = os.stat(path)
    found = []
    folder = f"/proc/{pid}/fd"
    for fd in os.listdir(folder):
        with contextlib.suppress(OSError):
            opened = os.stat(os.path.join(folder, fd))
            if (opened.st_dev, opened.st_ino) == (target.st_dev, target.st_ino):
                found.append(int(fd))
    return found


def make_recorder_default(session, writer, out):
    """Makes the session's default application for text/plain one that writes down what it
    was asked to open: "opened" and the path, into `out` (through WRITER at `writer`). The
    Wayland tests take it too."""
    applications = session.folder("data", "applications")
    with open(os.path.join(applications, "qp-recorder.desktop"), "w") as f:
        f.write("[Desktop Entry]\nType=Application\nName=Recorder\n"
                f"Exec={writer} {out} opened %f\nMimeType=text/plain;\n")
    with open(os.path.join(session.config, "mimeapps.list"), "w") as f:
        f.write("[Default Applications]\ntext/plain=qp-recorder.desktop\n")


def end_process(pid):
    with contextlib.suppress(ProcessLookupError):
        os.kill(pid, signal.SIGKILL)


class Launching(Scenario):
    def setUp(self):
        super().setUp()
        self.bin = self.session.folder("bin")
        self.writer = self.script("qp-writer", WRITER)
        self.out = os.path.join(self.folder, "out.txt")
        make_recorder_default(self.session, self.writer, self.out)
        self.document = os.path.join(self.folder, "notes.txt")
        with open(self.document, "w") as f:
            f.write("a document\n")
        self.session.move_pointer(300, 200)

    def script(self, name, text):
        path = os.path.join(self.bin, name)
        with open(path, "w") as f:
            f.write(text)
        os.chmod(path, 0o755)
        return path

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

    def test_no_program_started_in_a_run_holds_the_lock_and_a_second_start_shows_its_menu(self):
        if self.resident is not None:
            self.skipTest("the lock a run takes is the resident's, whose descriptors a started "
                          "program never sees; tests/x11/test_resident.py covers its starts")
        # The lock is opened close-on-exec: a program inherits no descriptor of it, whether the
        # menu's entry starts it or something inside the run does while the lock is held (here
        # a GTK module, as a user's modules and input methods may start helpers). A program
        # that held it would keep every later start from its menu for as long as it runs.
        holder = self.script("qp-holder", HOLDER)
        lock = os.path.join(self.session.runtime, f"quickpick-{self.session.display}.lock")
        cases = [
            # what starts it, the key pressed on the menu, whether the starter module does
            ("the menu's entry", "h", False),
            ("a GTK module while the menu is up", "Escape", True),
        ]
        for name, key, from_module in cases:
            with self.subTest(name):
                pid_file = os.path.join(self.folder, f"started-{key}.pid")
                self.write_menus({"default.pop": f'&Hold="{holder} {pid_file}"\n'})
                self.xterm()
                env = dict(self.session.env, QP_STARTER_COMMAND=f'"{holder}" "{pid_file}"')
                process, probe_log = self.start_quickpick(
                    env if from_module else None,
                    modules=(xsession.STARTER_MODULE,) if from_module else ())
                self.wait_menu(probe_log)
                self.session.keys(key)
                self.assertEqual(self.wait_exit(process), 0)
                pid = int(wait_until(lambda: read_text(pid_file).strip(), 30,
                                     what="the started program's pid"))
                self.addCleanup(end_process, pid)
                self.assertEqual(descriptors_of(pid, lock), [], "the started program holds it")

                second, second_log = self.start_quickpick()
                wait_until(lambda: second.poll() is not None or read_events(second_log), 30,
                           what="the second start's menu or its end")
                self.assertIsNone(second.poll(), "the second start ended at once: the lock "
                                  "was taken")
                self.wait_menu(second_log)
                # The check sees a descriptor of the lock where there is one: in the run that
                # shows its menu.
                self.assertNotEqual(descriptors_of(second.pid, lock), [])
                self.session.keys("Escape")
                self.assertEqual(self.wait_exit(second), 0)
                self.session.end_processes(self.started)

    def test_with_no_active_window_a_keystroke_entry_types_into_the_focus_with_no_message(self):
        # No window is active, while the key log window holds the input focus: the menu is the
        # default one, and its keys go to whatever has the focus.
        self.write_menus({"default.pop": "&Focus=into the focus\n",
                          "qp_keylog.pop": "&Keylog=as if the key log window were active\n"})
        cases = [
            ("_NET_ACTIVE_WINDOW is None", lambda: self.session.xtool("set-active", "0")),
            ("no _NET_ACTIVE_WINDOW", lambda: self.session.x("xprop", "-root", "-remove",
                                                             "_NET_ACTIVE_WINDOW")),
        ]
        for name, no_active_window in cases:
            with self.subTest(name):
                _, read, _ = self.keylog()
                no_active_window()
                self.assertEqual(self.session.active_window(), 0)
                process, probe_log = self.start_quickpick()
                menu = self.wait_menu(probe_log)
                self.assertEqual([item["label"] for item in menu["items"]], ["_Focus"])
                self.session.keys("f")
                wait_until(lambda: process.poll() is not None or
                           any(w["kind"] == "message" for w in read_events(probe_log)), 30,
                           what="the run's end or a message")
                self.assertEqual([w for w in read_events(probe_log) if w["kind"] == "message"],
                                 [], "a message was shown")
                self.assertEqual(self.wait_exit(process), 0)
                self.assertEqual(wait_text(read, "into the focus"), "into the focus")
                self.session.end_processes(self.started)


class LaunchingWithoutMimeData(Scenario):
    """A system on which update-desktop-database never ran: no mimeinfo.cache and no
    mimeapps.list anywhere, so GIO names no default application for anything, while the
    desktop files still list their types. The data folders are the test's own: one with a
    recorder that lists text/plain, one with no application at all; both hold the system's
    mime database, from which content types are guessed."""

    def setUp(self):
        super().setUp()
        if self.resident is not None:
            self.skipTest("these runs need data folders of their own, and a resident keeps "
                          "the environment it was started with")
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
