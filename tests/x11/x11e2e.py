"""The X11 end-to-end harness: the real build/linux/quickpick on a virtual X desktop, with real
applications in front and real input.

Each scenario file holds `Scenario` subclasses. A class gets an `XSession` of its own (display,
openbox, home and XDG folders); each test gets a folder of its own and an empty menu folder
($XDG_CONFIG_HOME/quickpick). Every test is checked at its end for what a run must never
leave behind, whatever it did: a key still down, or a keymap that differs from the one the
test began with (the XKB description and the core mapping of every keycode, and the XKB
description of every keyboard device). A failing test
leaves a screenshot in $QP_ARTIFACTS. Everything waits by polling or by X events with a
timeout; tearDown ends every process the test started.
"""
import difflib
import os
import shutil
import subprocess
import unittest

import xsession
from xsession import WAIT_SECONDS, read_events, read_text, wait_probe, wait_text, wait_until

QUICKPICK = os.path.join(xsession.BIN, "quickpick")
ARTIFACTS = os.environ.get("QP_ARTIFACTS", os.path.join(xsession.BIN, "artifacts", "manual"))


def keymap_changes(before, after):
    """The lines of a keymap dump that differ, as a short diff ([] when equal)."""
    diff = difflib.unified_diff(before.splitlines(), after.splitlines(), "before", "after",
                                n=0, lineterm="")
    return list(diff)[:40]


class Scenario(unittest.TestCase):
    session = None

    @classmethod
    def setUpClass(cls):
        cls.session = xsession.XSession(cls.__name__.lower())

    @classmethod
    def tearDownClass(cls):
        if cls.session is not None:
            cls.session.close()

    def setUp(self):
        self.name = self.id().split(".")[-1]
        self.started = []
        self.folder = self.session.folder("run", self.name)
        self.menus = os.path.join(self.session.config, "quickpick")
        shutil.rmtree(self.menus, ignore_errors=True)
        os.makedirs(self.menus)
        self.runs = 0
        self.keymap_before = self.session.keymap()

    def tearDown(self):
        if not getattr(self._outcome, "success", True):
            self.session.screenshot(os.path.join(ARTIFACTS, self.name + ".png"))
        self.session.end_processes(self.started)
        self.session.wait_no_popup_menu()
        self.assertEqual(self.session.keys_down(), [], "keys left down")
        after = self.session.keymap()
        self.assertEqual(sorted(after), sorted(self.keymap_before), "the keyboards changed")
        for part in self.keymap_before:
            self.assertEqual(keymap_changes(self.keymap_before[part], after[part]), [],
                             f"the keymap changed ({part})")

    # --- menu files and runs ----------------------------------------------------------------

    def write_menus(self, files):
        """Writes menu files into the menu folder: {name: str (UTF-8) or bytes}."""
        for name, content in files.items():
            if isinstance(content, str):
                content = content.encode("utf-8")
            with open(os.path.join(self.menus, name), "wb") as f:
                f.write(content)

    def start_quickpick(self, env=None):
        """Starts quickpick with the probe module loaded; returns (process, probe log)."""
        self.runs += 1
        probe_log = os.path.join(self.folder, f"quickpick-{self.runs}.probe")
        process = self.session.start([QUICKPICK], env=self.session.probe_env(probe_log, env),
                                     stderr=subprocess.PIPE)
        self.started.append(process)
        return process, probe_log

    def wait_menu(self, probe_log, timeout=WAIT_SECONDS):
        """The menu as the probe reports it, once it is on the screen and holds the keyboard."""
        menu = wait_probe(probe_log, lambda w: w["kind"] == "menu", timeout,
                          what="quickpick's menu")
        self.assertTrue(menu["grabbed"], "the menu holds the keyboard")
        return menu

    def wait_submenu(self, probe_log, menu, timeout=WAIT_SECONDS):
        return wait_probe(probe_log, lambda w: w["kind"] == "menu" and w["window"] !=
                          menu["window"], timeout, what="the submenu")

    def wait_exit(self, process, timeout=WAIT_SECONDS):
        try:
            code = process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.save_hang_report(process)
            raise
        self.stderr = process.stderr.read().decode(errors="replace")
        return code

    def save_hang_report(self, process):
        """Leaves in $QP_ARTIFACTS what a run that did not end was doing: the popup windows
        on the screen, the keys down, the active window and, where gdb can attach, the stacks
        of the program's threads. A hang seen once on a loaded machine is then read, not
        guessed."""
        parts = [f"popups: {self.session.popups()}",
                 f"keys down: {self.session.keys_down()}",
                 f"active window: {self.session.xtool('active').strip()}"]
        if shutil.which("gdb"):
            stacks = subprocess.run(["gdb", "-p", str(process.pid), "-batch", "-ex",
                                     "thread apply all bt"], stdin=subprocess.DEVNULL,
                                    capture_output=True, text=True, timeout=WAIT_SECONDS)
            parts.append(stacks.stdout + stacks.stderr)
        os.makedirs(ARTIFACTS, exist_ok=True)
        with open(os.path.join(ARTIFACTS, self.name + ".hang.txt"), "w") as f:
            f.write("\n".join(parts) + "\n")

    def pick(self, key, front):
        """Starts quickpick over the window `front`, waits for its menu and presses `key`;
        returns the exit code."""
        self.session.wait_active(front)
        process, probe_log = self.start_quickpick()
        self.wait_menu(probe_log)
        self.session.keys(key)
        return self.wait_exit(process)

    def wait_message(self, probe_log, timeout=WAIT_SECONDS):
        """The message dialog as the probe reports it ("title", "text", "secondary",
        "buttons" with their places on the screen)."""
        return wait_probe(probe_log, lambda w: w["kind"] == "message", timeout,
                          what="a message dialog")

    def press_ok(self, box):
        """Clicks the dialog's one button where the probe saw it."""
        (button,) = box["buttons"]
        self.session.move_pointer(button["x"], button["y"])
        self.session.click()

    # --- the applications in front ------------------------------------------------------------

    def xterm(self, window_class=None, application_keypad=False):
        """xterm with `cat > FILE` in front; returns (window, a reader of FILE's text)."""
        path = os.path.join(self.folder, f"xterm-{len(self.started)}.txt")
        window = self.session.start_xterm(path, window_class, application_keypad)
        self.started.append(self.session.processes[-1])
        return window, lambda: read_text(path)

    def keylog(self, slow_ms=0):
        """The key log window in front; returns (window, a reader of its text, its log). With
        `slow_ms`, it takes that much longer over each key event."""
        path = os.path.join(self.folder, f"keylog-{len(self.started)}.log")
        window = self.session.start_keylog(path, slow_ms=slow_ms)
        self.started.append(self.session.processes[-1])
        return window, lambda: read_text(path + ".text"), path

    def mousepad(self):
        """mousepad in front; returns (window, a reader of its text)."""
        path = os.path.join(self.folder, f"mousepad-{len(self.started)}.probe")
        window = self.session.start_mousepad(path)
        self.started.append(self.session.processes[-1])
        return window, lambda: read_text(path + ".text")

    def assert_nothing_typed(self, read, before=""):
        """Nothing reached the application after `before`: a marker typed now arrives right
        behind it (keys a run had sent would arrive ahead of the marker)."""
        self.session.keys("z")
        self.assertEqual(wait_text(read, before + "z"), before + "z")


__all__ = ["Scenario", "WAIT_SECONDS", "read_events", "read_text", "wait_probe", "wait_text",
           "wait_until", "xsession"]
