"""The X11 end-to-end harness: the real build/linux/bin/quickpick on a virtual X desktop, with real
applications in front and real input.

Each scenario file holds `Scenario` subclasses. A class gets an `XSession` of its own (display,
openbox, home and XDG folders); each test gets a folder of its own and an empty menu folder
($XDG_CONFIG_HOME/quickpick). Every test is checked at its end for what a run must never
leave behind, whatever it did: a key still down, a keymap that differs from the one the test
began with (the XKB description and the core mapping of every keycode, and the XKB description
of every keyboard device), or modifier locks other than those it began with. A failing test
leaves a screenshot in $QP_ARTIFACTS. Everything waits by polling or by X events with a
timeout; tearDown ends every process the test started.

The rig's switch QP_RIG_RESIDENT=1 runs the same scenarios through a resident Quickpick: each
class starts `quickpick --resident` (with the probe module, each run's windows reported to the
run's own probe log), and every start is the quickpick command handing over to it. Waiting for
a run to end is then waiting for the command to end and for the resident's single-instance
lock to be free (for a start made while a run was on, the command's end alone). A test whose start needs an environment of its own is skipped there: the
resident keeps the one it was started with.
"""
import difflib
import os
import shutil
import socket
import subprocess
import unittest

import desktops
import xsession
from xsession import WAIT_SECONDS, read_events, read_text, wait_probe, wait_text, wait_until

QUICKPICK = os.path.join(xsession.BIN, "bin", "quickpick")
ARTIFACTS = os.environ.get("QP_ARTIFACTS", os.path.join(xsession.BIN, "artifacts", "manual"))
RESIDENT_RIG = os.environ.get("QP_RIG_RESIDENT") == "1"


class Resident:
    """`quickpick --resident` on a session, with the probe module: each window it shows is
    reported to the log that `point_probe` named last. Its standard error goes to a file."""

    def __init__(self, session, env=None):
        self.session = session
        self.pointer = os.path.join(session.root, "probe-pointer")
        self.point_probe(os.path.join(session.root, "resident.probe"))
        env = session.probe_env(os.path.join(session.root, "resident.probe"), env)
        env["QP_PROBE_LOG_POINTER"] = self.pointer
        self.stderr_path = os.path.join(session.root, f"resident-{len(session.processes)}.err")
        with open(self.stderr_path, "wb") as err:
            self.process = session.start([QUICKPICK, "--resident"], env=env, stderr=err)
        self.socket = os.path.join(session.runtime, f"quickpick-{session.display}.socket")
        self.lock = os.path.join(session.runtime, f"quickpick-{session.display}.lock")
        wait_until(self.listens, WAIT_SECONDS, interval=0.02, what="the resident listening")

    def listens(self):
        if self.process.poll() is not None:
            raise AssertionError(f"the resident ended ({self.process.returncode}): "
                                 + read_text(self.stderr_path))
        probe = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            probe.connect(self.socket)
            return True
        except OSError:
            return False
        finally:
            probe.close()

    def point_probe(self, probe_log):
        aside = self.pointer + ".new"
        with open(aside, "w") as f:
            f.write(probe_log + "\n")
        os.replace(aside, self.pointer)

    def run_on(self):
        """True while a run holds the single-instance lock (as /proc/locks shows it: looking
        takes no lock that a starting run could find held)."""
        try:
            facts = os.stat(self.lock)
        except FileNotFoundError:
            return False
        device = f"{os.major(facts.st_dev):02x}:{os.minor(facts.st_dev):02x}:{facts.st_ino}"
        with open("/proc/locks") as f:
            return any(line.split()[1] == "FLOCK" and line.split()[5] == device
                       for line in f if len(line.split()) > 5)

    def wait_idle(self, timeout=WAIT_SECONDS):
        wait_until(lambda: not self.run_on(), timeout, interval=0.02, what="the resident idle")

    def stderr(self):
        return read_text(self.stderr_path)

    def stop(self):
        self.session.end_processes([self.process])


def keymap_changes(before, after):
    """The lines of a keymap dump that differ, as a short diff ([] when equal)."""
    diff = difflib.unified_diff(before.splitlines(), after.splitlines(), "before", "after",
                                n=0, lineterm="")
    return list(diff)[:40]


class Scenario(unittest.TestCase):
    session = None
    resident = None
    # The window manager of the class's session: the name of one of desktops.WINDOW_MANAGERS.
    window_manager = "openbox"

    @classmethod
    def make_session(cls):
        """The class's desktop: an XSession with its window manager."""
        if cls.window_manager == "openbox":
            return xsession.XSession(cls.__name__.lower())
        return desktops.Desktop(cls.__name__.lower(),
                                desktops.window_manager_named(cls.window_manager))

    @classmethod
    def setUpClass(cls):
        cls.session = cls.make_session()
        if RESIDENT_RIG:
            cls.resident = Resident(cls.session)

    @classmethod
    def tearDownClass(cls):
        if cls.resident is not None:
            cls.resident.stop()
        if cls.session is not None:
            cls.session.close()

    def setUp(self):
        self.name = self.id().split(".")[-1]
        self.started = []
        self.folder = self.session.folder("run", self.name)
        self.menus = os.path.join(self.session.config, "quickpick")
        self.clear_menus()
        self.runs = 0
        self.keymap_before = self.session.keymap()
        self.locks_before = self.session.mods()["locked"]

    def tearDown(self):
        if xsession.test_failed(self):
            self.session.screenshot(os.path.join(ARTIFACTS, self.name + ".png"))
        self.session.end_processes(self.started)
        self.session.wait_no_popup_menu()
        self.assert_keyboard_as_before()

    def assert_keyboard_as_before(self, what=""):
        """No key is down, and the modifier locks and the keymap (every part of it) are what
        they were when the test began; `what` begins each failure's message."""
        what = what and what + ": "
        self.assertEqual(self.session.keys_down(), [], what + "keys left down")
        self.assertEqual(self.session.mods()["locked"], self.locks_before,
                         what + "the modifier locks changed")
        after = self.session.keymap()
        self.assertEqual(sorted(after), sorted(self.keymap_before),
                         what + "the keyboards changed")
        for part in self.keymap_before:
            self.assertEqual(keymap_changes(self.keymap_before[part], after[part]), [],
                             what + f"the keymap changed ({part})")

    # --- menu files and runs ----------------------------------------------------------------

    def clear_menus(self):
        """Leaves the menu folder empty."""
        shutil.rmtree(self.menus, ignore_errors=True)
        os.makedirs(self.menus)

    def write_menus(self, files):
        """Writes menu files into the menu folder: {name: str (UTF-8) or bytes}."""
        for name, content in files.items():
            if isinstance(content, str):
                content = content.encode("utf-8")
            with open(os.path.join(self.menus, name), "wb") as f:
                f.write(content)

    def start_quickpick(self, env=None, address_space=None, modules=()):
        """Starts quickpick with the probe module loaded (and the GTK `modules` after it),
        under `prlimit --as=address_space` when that is given (bytes); returns (process,
        probe log)."""
        self.runs += 1
        probe_log = os.path.join(self.folder, f"quickpick-{self.runs}.probe")
        if self.resident is not None:
            if env is not None or address_space or modules:
                self.skipTest("the resident keeps the environment, limits and modules it was "
                              "started with")
            self.resident.point_probe(probe_log)
        # A start made while a run is on is a second start: it has no run of its own to wait
        # for.
        second = self.resident is not None and self.resident.run_on()
        limit = ["prlimit", f"--as={address_space}", "--"] if address_space else []
        process = self.session.start([*limit, QUICKPICK],
                                     env=self.session.probe_env(probe_log, env, modules),
                                     stderr=subprocess.PIPE)
        process.second_start = second
        process.probe_log = probe_log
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
        if self.resident is not None and not process.second_start:
            self.resident.wait_idle(timeout)
        return code

    def save_hang_report(self, process):
        """Leaves in $QP_ARTIFACTS what a run that did not end was doing: the popup windows
        on the screen, the keys down, the active window, the windows the probe saw the run
        show (a menu shown twice is one taken down and popped up again) and, where gdb can
        attach, the stacks of the program's threads. A hang seen once on a loaded machine is
        then read, not guessed."""
        parts = [f"popups: {self.session.popups()}",
                 f"keys down: {self.session.keys_down()}",
                 f"active window: {self.session.xtool('active').strip()}",
                 "probe log:\n" + read_text(getattr(process, "probe_log", ""))]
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

    def featherpad(self):
        """FeatherPad in front on an empty file; returns (window, a reader of what it saves on
        Ctrl+S, which the reader presses)."""
        return desktops.start_featherpad(self)

    def writer(self):
        """Writer in front on a new document; returns (window, a reader of its text through
        its UNO bridge)."""
        return desktops.start_writer(self)

    def assert_nothing_typed(self, read, before=""):
        """Nothing reached the application after `before`: a marker typed now arrives right
        behind it (keys a run had sent would arrive ahead of the marker)."""
        self.session.keys("z")
        self.assertEqual(wait_text(read, before + "z"), before + "z")


__all__ = ["Scenario", "WAIT_SECONDS", "read_events", "read_text", "wait_probe", "wait_text",
           "wait_until", "xsession"]
