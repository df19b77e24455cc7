"""The programs of the Debian package as a user runs them: unpacked with dpkg-deb -x, popcheck
checks the shipped examples, and quickpick, on a virtual X desktop (tests/x11/), types an
entry of a shipped menu copied into ~/.config/quickpick of a home of its own into xterm."""
import os
import re
import shutil
import sys
import unittest

from deb import DOC, LINUX_EXAMPLES, MissingPackage, PackagePath, Run, Unpacked

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "x11"))
import x11e2e  # noqa: E402
from x11e2e import wait_text  # noqa: E402


class UnpackedPackage:
    """The package unpacked once per test class; self.unpacked, or a failure in setUp."""

    @classmethod
    def unpack(cls):
        cls.missing = MissingPackage()
        cls.unpacked = None if cls.missing else Unpacked(PackagePath())

    @classmethod
    def remove(cls):
        if cls.unpacked:
            cls.unpacked.close()

    def assert_unpacked(self):
        self.assertIsNone(self.missing)


class Popcheck(UnpackedPackage, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.unpack()

    @classmethod
    def tearDownClass(cls):
        cls.remove()

    def setUp(self):
        self.assert_unpacked()

    def test_checks_the_shipped_examples_and_finds_nothing(self):
        examples = self.unpacked.path(f"{DOC}/examples")
        popcheck = self.unpacked.path("usr/bin/popcheck")
        rows = [
            ("the shipped examples", [*LINUX_EXAMPLES], None, 0, ""),
            # The same program finds what is there to find: its silence above is a check.
            ("a misspelled token", ["-"], "&Greeting=Hello{Enter}\n", 1, r"\[QP201\]"),
        ]
        for label, args, stdin, status, output in rows:
            with self.subTest(label):
                checked = Run([popcheck, *args], cwd=examples,
                              **({"input": stdin} if stdin else {}))
                self.assertEqual((checked.returncode, checked.stderr), (status, ""),
                                 checked.stdout)
                if output:
                    self.assertRegex(checked.stdout, output)
                else:
                    self.assertEqual(checked.stdout, "")

    def test_every_launch_of_the_shipped_examples_starts_a_program_or_opens_an_address(self):
        """By the Linux rule, as popcheck --tree explains it: a program the system has (the
        examples use xterm, mousepad and x-terminal-emulator), or a web address for the
        default application; never a program name that would be opened as a document."""
        examples = self.unpacked.path(f"{DOC}/examples")
        for name in LINUX_EXAMPLES:
            tree = Run([self.unpacked.path("usr/bin/popcheck"), "--tree", name], cwd=examples)
            launches = [line for line in tree.stdout.splitlines()
                        if re.search(r": (starts|opens) \"", line)]
            with self.subTest(name):
                self.assertEqual(tree.returncode, 0, tree.stdout + tree.stderr)
                self.assertTrue(launches, "no launch in the example")
            for line in launches:
                with self.subTest(name, line=line.strip()):
                    self.assertRegex(line, r': starts "|: opens "https?://[^"]+" with its default')


class Quickpick(UnpackedPackage, x11e2e.Scenario):
    """x11e2e's scenario (a display, openbox, xterm in front, no key left down and the keymap
    unchanged after each test) with the unpacked program, whose menu folder is the one a user
    has: ~/.config/quickpick, XDG_CONFIG_HOME unset."""

    @classmethod
    def setUpClass(cls):
        cls.unpack()
        super().setUpClass()

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        cls.remove()

    def setUp(self):
        self.assert_unpacked()
        super().setUp()
        self.env = {k: v for k, v in self.session.env.items() if k != "XDG_CONFIG_HOME"}
        self.home_menus = os.path.join(self.session.home, ".config", "quickpick")
        shutil.rmtree(self.home_menus, ignore_errors=True)
        os.makedirs(self.home_menus)

    def start_quickpick(self, env=None):
        self.runs += 1
        probe_log = os.path.join(self.folder, f"quickpick-{self.runs}.probe")
        process = self.session.start([self.unpacked.path("usr/bin/quickpick")],
                                     env=self.session.probe_env(probe_log, env or self.env),
                                     stderr=x11e2e.subprocess.PIPE)
        self.started.append(process)
        return process, probe_log

    def test_types_an_entry_of_a_shipped_menu_into_xterm(self):
        rows = [
            # label, the examples copied into ~/.config/quickpick, access keys, typed text
            ("default.pop alone: Phrases, Greeting", ["default.pop"], ["p", "g"],
             "Hello,\r\r"),
            ("every example, as the README copies them: xterm.pop's Files, List here",
             list(LINUX_EXAMPLES), ["f", "l"], "ls -la\r"),
        ]
        for label, copied, keys, expected in rows:
            with self.subTest(label):
                for name in os.listdir(self.home_menus):
                    os.remove(os.path.join(self.home_menus, name))
                for name in copied:
                    shutil.copy(self.unpacked.path(f"{DOC}/examples/{name}"), self.home_menus)
                _window, read = self.xterm()
                started = len(self.started) - 1
                try:
                    process, probe_log = self.start_quickpick()
                    menu = self.wait_menu(probe_log)
                    self.session.keys(keys[0])
                    self.wait_submenu(probe_log, menu)
                    self.session.keys(keys[1])
                    self.assertEqual(self.wait_exit(process), 0, self.stderr)
                    self.assertEqual(wait_text(read, expected), expected)
                finally:
                    # The next row's xterm gets the focus only once this one has gone.
                    self.session.end_processes(self.started[started:])


if __name__ == "__main__":
    unittest.main()
