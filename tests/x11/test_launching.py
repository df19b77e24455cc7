"""Launch entries, pop-edit and keystroke entries without their window: a program with
parameters (by path and by name on PATH), a started program that keeps none of quickpick's
lock, a document through the desktop's default application, the menu file through the default
application for plain text, the "No Keystroke Sent!!!" message for a window that has gone,
and keys typed into the focus when no window is active."""
import contextlib
import os
import signal

from x11e2e import Scenario, read_events, read_text, wait_text, wait_until, xsession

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


def end_process(pid):
    with contextlib.suppress(ProcessLookupError):
        os.kill(pid, signal.SIGKILL)


class Launching(Scenario):
    def setUp(self):
        super().setUp()
        self.bin = self.session.folder("bin")
        self.writer = self.script("qp-writer", WRITER)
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

    def test_no_program_started_in_a_run_holds_the_lock_and_a_second_start_shows_its_menu(self):
        # The lock is opened close-on-exec: a program inherits no descriptor of it, whether the
        # menu's entry starts it or something inside the run does while the lock is held (here
        # a GTK module, as a user's modules and input methods may start helpers). A program
        # that held it would keep every later start from its menu for as long as it runs.
        holder = self.script("qp-holder", HOLDER)
        lock = os.path.join(self.session.runtime, "quickpick.lock")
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
