"""A resident Quickpick (quickpick --resident) with the quickpick command handing its starts
over: the menu of the window in front shown by the resident while the command has ended
already, typing, launching and both messages, a second start while a menu is open, a menu file
edited between two shortcuts, a resident that was killed, a peer of another user, and the
menu after a run during which the layout was switched."""
import os
import re
import shutil
import signal
import socket
import subprocess
import time

from x11e2e import QUICKPICK, Resident, Scenario, read_text, wait_text, wait_until, xsession

WRITER = '#!/bin/sh\nout="$1"\nshift\nprintf "%s\\n" "$@" > "$out.new" && mv "$out.new" "$out"\n'
FILES = {"xterm.pop": "&Xterm=from xterm\n", "default.pop": "&Default=from default\n"}


class ResidentRuns(Scenario):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        if cls.resident is None:
            cls.resident = Resident(cls.session)

    def setUp(self):
        super().setUp()
        self.session.move_pointer(300, 200)

    def tearDown(self):
        super().tearDown()
        self.assertIsNone(self.resident.process.poll(),
                          "the resident ended: " + self.resident.stderr())

    def handed_over(self, process):
        """Waits for the command to end; asserts it ended with 0 while its menu is still up,
        that is, the resident shows it."""
        self.assertEqual(process.wait(timeout=xsession.WAIT_SECONDS), 0)
        self.assertEqual(len(self.session.popup_menus()), 1, "the resident's menu is up")

    def open_menu(self):
        process, probe_log = self.start_quickpick()
        menu = self.wait_menu(probe_log)
        self.handed_over(process)
        return process, probe_log, menu

    def exchange(self, message):
        """Sends `message` to the resident as a process of this user; its answer's byte."""
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as peer:
            peer.settimeout(xsession.WAIT_SECONDS)
            peer.connect(self.resident.socket)
            peer.sendall(message)
            return peer.recv(1)

    def test_the_command_loads_the_c_library_alone(self):
        dynamic = subprocess.run(["readelf", "-d", QUICKPICK], capture_output=True,
                                 text=True).stdout
        needed = re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", dynamic)
        self.assertIn("libc.so.6", needed)
        self.assertEqual([n for n in needed if not re.match(r"(libc\.so|ld-linux[\w-]*\.so)", n)],
                         [], "the command loads only the C library and its loader")

    def test_each_application_gets_its_own_menu_and_escape_does_nothing(self):
        self.write_menus(FILES)
        _, read_xterm = self.xterm()
        process, _, menu = self.open_menu()
        self.assertEqual([i["label"] for i in menu["items"]], ["_Xterm"])
        self.session.keys("x")
        self.wait_exit(process)
        self.assertEqual(wait_text(read_xterm, "from xterm"), "from xterm")

        _, read_keylog, _ = self.keylog()
        process, _, menu = self.open_menu()
        self.assertEqual([i["label"] for i in menu["items"]], ["_Default"])
        self.session.keys("Escape")
        self.wait_exit(process)
        self.session.wait_no_popup_menu()
        self.assert_nothing_typed(read_keylog)

    def test_the_menu_after_a_run_reads_a_layout_switched_while_it_typed(self):
        # The next menu is GTK's in the process that typed: GTK's keymap has to have heard of
        # the switch made while the run typed, or the key where German has its z (the y of a
        # US keyboard) picks the entry of y.
        cjk = "".join(chr(0x4E00 + (i * 7) % 2500) for i in range(1500))
        names = self.session.layout()
        self.session.set_layout({**names, "layout": "de"})
        german = self.session.xtool("keymap")
        self.session.set_layout(names)
        self.write_menus({"default.pop": f"&Cjk={cjk}\n&y=y\n&z=z\n"})
        _, read = self.xterm()
        process, _, _ = self.open_menu()
        self.session.keys("c")
        wait_until(lambda: len(read()) >= 200, xsession.WAIT_SECONDS, interval=0.02,
                   what="typing under way")
        try:
            self.session.set_layout({**names, "layout": "de"})
            self.assertEqual(wait_text(read, cjk), cjk)
            wait_until(lambda: self.session.xtool("keymap") == german, xsession.WAIT_SECONDS,
                       what="the borrowed keycodes given back")
            process, _, _ = self.open_menu()
            self.session.keys("z")
            self.assertEqual(wait_text(read, cjk + "z"), cjk + "z")
        finally:
            self.session.set_layout(names)

    def test_a_launch_and_both_messages_end_their_runs_only(self):
        writer = os.path.join(self.session.folder("bin"), "qp-writer")
        with open(writer, "w") as f:
            f.write(WRITER)
        os.chmod(writer, 0o755)
        out = os.path.join(self.folder, "out.txt")
        self.write_menus({"default.pop": f'&Run="{writer} {out} one two"\n&Type=typed\n'})
        xterm, read = self.xterm()
        process, _, _ = self.open_menu()
        self.session.keys("r")
        self.wait_exit(process)
        self.assertEqual(wait_text(lambda: read_text(out), "one\ntwo\n"), "one\ntwo\n")

        # The window in front goes away while the menu is open: nothing can be typed.
        process, probe_log, _ = self.open_menu()
        self.session.end_processes(self.started[:1])
        wait_until(lambda: not self.session.find_windows(name="^qp-xterm$"), 30,
                   what="xterm gone")
        self.session.keys("t")
        box = self.wait_message(probe_log)
        self.assertEqual((box["title"], box["text"]), ("Error", "No Keystroke Sent!!!"))
        self.press_ok(box)
        self.wait_exit(process)

        os.remove(os.path.join(self.menus, "default.pop"))
        process, probe_log = self.start_quickpick()
        box = self.wait_message(probe_log)
        self.assertEqual((box["title"], box["text"]), ("Information", "File Not Found Error"))
        self.press_ok(box)
        self.wait_exit(process)

        # And the next shortcut works as the first did.
        self.write_menus({"default.pop": "&Type=typed\n"})
        _, read = self.xterm()
        process, _, _ = self.open_menu()
        self.session.keys("t")
        self.wait_exit(process)
        self.assertEqual(wait_text(read, "typed"), "typed")

    def test_a_second_start_while_the_menu_is_open_does_nothing_then_or_later(self):
        self.write_menus({"default.pop": "&Greeting=hello\n"})
        _, read = self.xterm()
        process, _, _ = self.open_menu()
        second, second_probe = self.start_quickpick()
        self.assertEqual(second.wait(timeout=xsession.WAIT_SECONDS), 0)
        self.assertEqual(len(self.session.popup_menus()), 1)
        self.session.keys("g")
        self.wait_exit(process)
        self.assertEqual(wait_text(read, "hello"), "hello")
        # A start saved up for later would run as soon as the resident wakes: a message that
        # is no start wakes it, and the saved one would then hold the menu when the third
        # comes.
        self.assertEqual(self.exchange(b"wake up\n"), b"x")
        third, third_probe = self.start_quickpick()
        self.wait_menu(third_probe)
        self.session.keys("Escape")
        self.wait_exit(third)
        self.assertEqual(xsession.read_events(second_probe), [], "the second showed nothing")
        self.assert_nothing_typed(read, "hello")

    @staticmethod
    def append(path, text):
        with open(path, "a") as f:
            f.write(text)

    def test_a_menu_file_edited_between_two_shortcuts_shows_its_new_entries(self):
        path = os.path.join(self.menus, "default.pop")
        self.write_menus({"default.pop": "&Old=old\n"})
        _, read = self.xterm()
        # Rewritten in place with as many bytes, then grown, then replaced by a rename: each
        # at once after the menu before it was read.
        edits = [
            lambda: self.write_menus({"default.pop": "&New=new\n"}),
            lambda: self.append(path, "&More=more\n"),
            lambda: (self.append(path + ".new", "&Renamed=renamed\n"),
                     os.replace(path + ".new", path)),
        ]
        expected = [["_Old"], ["_New"], ["_New", "_More"], ["_Renamed"]]
        for number, labels in enumerate(expected):
            with self.subTest(labels=labels):
                process, _, menu = self.open_menu()
                self.assertEqual([i["label"] for i in menu["items"]], labels)
                self.session.keys("Escape")
                self.wait_exit(process)
                self.session.wait_no_popup_menu()
                if number < len(edits):
                    edits[number]()
        self.assert_nothing_typed(read)

    def test_after_the_resident_was_killed_the_command_runs_the_menu_alone(self):
        self.write_menus({"default.pop": "&Greeting=hello\n"})
        resident = type(self).resident
        os.killpg(resident.process.pid, signal.SIGKILL)
        resident.process.wait(timeout=xsession.WAIT_SECONDS)
        self.assertTrue(os.path.exists(resident.socket), "a socket file left behind")
        try:
            _, read = self.xterm()
            begun = time.monotonic()
            process, probe_log = self.start_quickpick()
            self.wait_menu(probe_log)
            self.assertIsNone(process.poll(), "the command shows the menu itself")
            self.session.keys("g")
            self.assertEqual(self.wait_exit(process), 0)
            self.assertEqual(wait_text(read, "hello"), "hello")
            self.assertLess(time.monotonic() - begun, xsession.WAIT_SECONDS)
        finally:
            # A new resident takes the place of the one that died.
            type(self).resident = Resident(self.session)
        process, _, _ = self.open_menu()
        self.session.keys("Escape")
        self.wait_exit(process)

    def test_a_peer_of_another_user_is_refused(self):
        if os.getuid() != 0 or not shutil.which("runuser"):
            self.skipTest("a connection of another user needs root and runuser")
        self.write_menus({"default.pop": "&Greeting=hello\n"})
        _, read = self.xterm()
        other_probe = os.path.join(self.folder, "other.probe")
        self.resident.point_probe(other_probe)
        # The socket's folder and mode keep other users out; opened up here so that the
        # resident's own check of the peer is what stands in the way.
        os.chmod(self.session.root, 0o711)
        os.chmod(self.session.runtime, 0o711)
        os.chmod(self.resident.socket, 0o666)
        try:
            client = ("import socket,sys,time\n"
                      "s=socket.socket(socket.AF_UNIX)\n"
                      "s.connect(sys.argv[1])\n"
                      "s.sendall(b'quickpick 1 %d\\n' % int(time.monotonic()*1000))\n"
                      "print(s.recv(1).decode())\n")
            answer = subprocess.run(["runuser", "-u", "nobody", "--", "python3", "-c", client,
                                     self.resident.socket], capture_output=True, text=True,
                                    timeout=xsession.WAIT_SECONDS)
        finally:
            os.chmod(self.session.root, 0o700)
            os.chmod(self.session.runtime, 0o700)
            os.chmod(self.resident.socket, 0o600)
        self.assertEqual(answer.stdout.strip(), "x", answer.stderr)
        # A run of the user's own comes next; a menu of the refused one would come before it.
        process, _, _ = self.open_menu()
        self.session.keys("Escape")
        self.wait_exit(process)
        self.assertEqual(xsession.read_events(other_probe), [])
        self.assert_nothing_typed(read)

    def test_a_listener_of_another_user_is_not_handed_the_start(self):
        """A socket of another user where the command looks (a shared temporary folder that
        someone else got to first) must not swallow the shortcut: the command runs alone."""
        if os.getuid() != 0 or not shutil.which("runuser"):
            self.skipTest("a listener of another user needs root and runuser")
        self.write_menus({"default.pop": "&Greeting=hello\n"})
        _, read = self.xterm()
        # Short: the socket's whole path must fit a socket address.
        shared = os.path.join(self.session.root, "sh")
        os.makedirs(shared)
        self.addCleanup(shutil.rmtree, shared)
        os.chmod(self.session.root, 0o711)
        os.chmod(shared, 0o777)
        self.addCleanup(os.chmod, self.session.root, 0o700)
        path = os.path.join(shared, f"quickpick-{self.session.display}.socket")
        # Listens as nobody and says "taking it" to everyone.
        server = ("import socket,sys\n"
                  "s=socket.socket(socket.AF_UNIX)\n"
                  "s.bind(sys.argv[1]); s.listen(4); print('ready', flush=True)\n"
                  "while True:\n"
                  "    c,_=s.accept(); c.recv(64); c.sendall(b'r'); c.close()\n")
        impostor = self.session.start(["runuser", "-u", "nobody", "--", "python3", "-c", server,
                                       path], stdout=subprocess.PIPE)
        self.started.append(impostor)
        self.assertEqual(impostor.stdout.readline(), b"ready\n")
        probe_log = os.path.join(self.folder, "alone.probe")
        env = self.session.probe_env(probe_log, dict(self.session.env, XDG_RUNTIME_DIR=shared))
        process = self.session.start([QUICKPICK], env=env, stderr=subprocess.PIPE)
        self.started.append(process)
        self.wait_menu(probe_log)
        self.assertIsNone(process.poll(), "the command shows the menu itself")
        self.session.keys("g")
        self.assertEqual(process.wait(timeout=xsession.WAIT_SECONDS), 0)
        self.assertEqual(wait_text(read, "hello"), "hello")
