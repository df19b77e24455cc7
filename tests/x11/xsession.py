#!/usr/bin/env python3
"""A virtual X desktop for the X11 tests and benchmarks: Xvfb, openbox, and the applications
that keys are typed into.

An `XSession` is one display of its own (Xvfb picks a free number and locks it, as for the
Windows tests), openbox as the window manager, and a home, XDG folders and runtime folder of
its own under one temporary folder, so sessions running side by side never see each other's
windows, keys, menu files or lock files. close() ends everything it started.

The applications in front:
  - xterm running `cat > FILE` on a raw terminal (each key's bytes reach FILE at once, with no
    line editing and no limit on a line's length), read back from FILE;
  - mousepad under a D-Bus session of its own, its text read through the GTK probe module;
  - qp_keylog, the project's own GTK window that logs every key event.

The GTK probe module (tests/tools/qp_gtk_probe_x11.c), loaded into a GTK program with
`probe_env`, reports what the program shows: menu items, dialog texts and buttons, text views.
The starter module (tests/tools/qp_gtk_starter_x11.c), loaded beside it, starts a program from
inside the GTK program when that first maps a window; the presser module
(tests/tools/qp_gtk_presser_x11.c) presses a key the moment a menu of the GTK program is mapped.

Only the standard library is used.
"""
import contextlib
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "wine"))
from winehost import SCREEN, screenshot, start_display, stop_display, wait_until  # noqa: E402
import winehost  # noqa: E402

BIN = os.environ.get("QP_BIN", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                            "..", "build", "linux"))
XTOOL = os.path.join(BIN, "qp_xtool")
KEYLOG = os.path.join(BIN, "qp_keylog")
PROBE_MODULE = os.path.join(BIN, "libqp_gtk_probe.so")
STARTER_MODULE = os.path.join(BIN, "libqp_gtk_starter.so")
PRESSER_MODULE = os.path.join(BIN, "libqp_gtk_presser.so")
OPENBOX_CONFIG = os.path.join(os.path.dirname(os.path.abspath(__file__)), "openbox-rc.xml")
SCREEN_WIDTH, SCREEN_HEIGHT = (int(v) for v in SCREEN.split("x")[:2])

# The longest wait for something expected to happen. Waits end as soon as it happens, so this
# only bounds a failing test; a loaded 2-core machine needs the room.
WAIT_SECONDS = 30


def log(message):
    print(f"[xsession] {message}", file=sys.stderr, flush=True)


class Popup:
    """A mapped override-redirect window, as `qp_xtool popups` prints it."""

    def __init__(self, line):
        fields = line.split()
        self.window = fields[0]
        self.x, self.y, self.width, self.height = (int(v) for v in fields[1:5])
        self.type = fields[5]

    def __repr__(self):
        return f"<popup {self.window} {self.type} at {self.x},{self.y} {self.width}x{self.height}>"


class XSession:
    def __init__(self, name="session"):
        self.root = tempfile.mkdtemp(prefix=f"quickpick-x11-{name}-")
        self.processes = []
        self.home = self.folder("home")
        self.config = self.folder("config")
        self.data = self.folder("data")
        self.runtime = self.folder("runtime")
        os.chmod(self.runtime, 0o700)
        self.xvfb, self.display = start_display()
        self.env = self.session_env()
        self.wm = self.start_window_manager()

    def start_window_manager(self):
        """Starts openbox and waits until it manages the screen; returns its process. A session
        of another window manager (tests/x11/desktops.py) starts its own here."""
        wm = self.start(["openbox", "--sm-disable", "--config-file", OPENBOX_CONFIG])
        wait_until(lambda: self.wm_ready(), WAIT_SECONDS, what="openbox managing the screen")
        return wm

    def folder(self, *parts):
        path = os.path.join(self.root, *parts)
        os.makedirs(path, exist_ok=True)
        return path

    def session_env(self):
        env = {key: value for key, value in os.environ.items()
               if not key.startswith(("XDG_", "DBUS_", "WAYLAND_", "GTK_", "QT_"))
               and key not in ("SESSION_MANAGER", "DESKTOP_SESSION", "VISUAL", "EDITOR",
                               "BROWSER")}
        env.update({
            "DISPLAY": f":{self.display}",
            "HOME": self.home,
            "XDG_CONFIG_HOME": self.config,
            "XDG_DATA_HOME": self.data,
            "XDG_CACHE_HOME": self.folder("cache"),
            "XDG_RUNTIME_DIR": self.runtime,
            "LANG": "C.UTF-8",
            "LC_ALL": "C.UTF-8",
            "GDK_BACKEND": "x11",
            # No accessibility bus to look for, no warnings about it on every GTK start.
            "NO_AT_BRIDGE": "1",
            # No session bus of the machine's: programs that want one get their own.
            "DBUS_SESSION_BUS_ADDRESS": "disabled:",
        })
        return env

    # --- processes and X clients ----------------------------------------------------------

    def start(self, args, env=None, **kwargs):
        """Starts a program on this display without waiting for it; returns its Popen."""
        kwargs.setdefault("stdin", subprocess.DEVNULL)
        kwargs.setdefault("stdout", subprocess.DEVNULL)
        kwargs.setdefault("stderr", subprocess.DEVNULL)
        process = subprocess.Popen(args, env=env or self.env, start_new_session=True, **kwargs)
        self.processes.append(process)
        return process

    def x(self, *args, timeout=WAIT_SECONDS):
        """Runs an X client (xdotool, xprop, qp_xtool, ...) to its end; returns its output."""
        return subprocess.run(list(args), env=self.env, stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                              timeout=timeout).stdout.decode(errors="replace")

    def xtool(self, *args):
        return self.x(XTOOL, *args)

    def wm_ready(self):
        return "_NET_SUPPORTING_WM_CHECK(WINDOW)" in self.x("xprop", "-root",
                                                            "_NET_SUPPORTING_WM_CHECK")

    # --- windows ----------------------------------------------------------------------------

    def find_windows(self, name=None, cls=None, pid=None):
        """Visible client windows (decimal ids, as xdotool gives them) matching every given
        part: the title (a regular expression), the WM_CLASS (likewise), the process."""
        # Debian's xdotool matches --pid only when it comes before the other parts.
        args = ["xdotool", "search", "--all", "--onlyvisible"]
        if pid is not None:
            args += ["--pid", str(pid)]
        if cls is not None:
            args += ["--class", cls]
        if name is not None or cls is None:
            args += ["--name", name or ""]
        return [int(v) for v in self.x(*args).split()]

    def wait_window(self, name=None, cls=None, pid=None, timeout=WAIT_SECONDS):
        found = wait_until(lambda: self.find_windows(name, cls, pid), timeout, interval=0.05,
                           what=f"a window name={name!r} class={cls!r} pid={pid}")
        return found[0]

    def active_window(self):
        return int(self.xtool("active").strip() or "0", 16)

    def wait_active(self, window, timeout=WAIT_SECONDS):
        wait_until(lambda: self.active_window() == window, timeout, interval=0.05,
                   what=f"window {window:#x} active")

    def activate(self, window, timeout=WAIT_SECONDS):
        self.x("xdotool", "windowactivate", "--sync", str(window))
        self.wait_active(window, timeout)

    def window_title(self, window):
        return self.x("xdotool", "getwindowname", str(window)).rstrip("\n")

    def window_class(self, window):
        """WM_CLASS as (instance, class)."""
        out = self.x("xprop", "-id", str(window), "WM_CLASS")
        parts = out.partition("=")[2].split(",")
        return tuple(p.strip().strip('"') for p in parts) if len(parts) == 2 else None

    def popups(self):
        return [Popup(line) for line in self.xtool("popups").splitlines() if line.strip()]

    def popup_menus(self):
        return [p for p in self.popups() if p.type == "POPUP_MENU"]

    def wait_popup_menu(self, timeout=WAIT_SECONDS):
        """The first mapped popup menu window (override-redirect, _NET_WM_WINDOW_TYPE
        POPUP_MENU), waited for by the X events of the root window."""
        out = self.x(XTOOL, "wait-popup", str(int(timeout * 1000)), timeout=timeout + 10)
        if not out.strip():
            raise TimeoutError(f"no popup menu within {timeout} s")
        return Popup(out.splitlines()[0])

    def wait_no_popup_menu(self, timeout=WAIT_SECONDS):
        wait_until(lambda: not self.popup_menus(), timeout, interval=0.05,
                   what="no popup menu mapped")

    # --- input --------------------------------------------------------------------------------

    def move_pointer(self, x, y):
        # Not `mousemove --sync`: it waits for a motion that never comes when the pointer is
        # there already.
        self.x("xdotool", "mousemove", str(x), str(y))
        wait_until(lambda: self.pointer() == (x, y), WAIT_SECONDS, interval=0.01,
                   what=f"the pointer at {x},{y}")

    def pointer(self):
        out = self.x("xdotool", "getmouselocation", "--shell")
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(values["X"]), int(values["Y"])

    def keys(self, *names, delay=30):
        self.x("xdotool", "key", "--delay", str(delay), *names)

    def key_down(self, *names):
        self.x("xdotool", "keydown", *names)

    def key_up(self, *names):
        self.x("xdotool", "keyup", *names)

    def click(self, button=1):
        self.x("xdotool", "click", str(button))

    def keys_down(self):
        """The keys that are down now, as "keycode=keysym-name" words (empty when none)."""
        return self.xtool("keys-down").split()[1:]

    # --- the keymap ---------------------------------------------------------------------------

    def keymap(self):
        """The whole keymap: the XKB description (`xkbcomp -xkb`) and the core mapping over
        every keycode with the modifier mapping, and the XKB description of each keyboard
        device of its own ("device ID NAME": the XTEST keyboard, Xvfb's keyboard), which a
        per-keyboard layout changes and the core one need not show. Two equal dumps mean
        nothing was left changed, including a spare keycode bound and not given back."""
        dumps = {"xkb": self.xkb_dump(), "core": self.xtool("keymap")}
        for device, name in self.keyboards().items():
            dumps[f"device {device} {name}"] = self.xkb_dump(device)
        return dumps

    def xkb_dump(self, device=None):
        """`xkbcomp -xkb` of the core keyboard, or with `device` (an XInput id) of that one."""
        dump = os.path.join(self.root, "keymap.xkb")
        with contextlib.suppress(FileNotFoundError):
            os.remove(dump)
        self.x("xkbcomp", *(["-i", str(device)] if device is not None else []), "-xkb",
               f":{self.display}", dump)
        with open(dump) as f:
            return f.read()

    def keyboards(self):
        """The slave keyboards as {XInput id: name}."""
        return {int(line.split(" ", 1)[0]): line.split(" ", 1)[1]
                for line in self.xtool("keyboards").splitlines() if " " in line}

    def xtest_keyboard(self):
        return next(d for d, name in self.keyboards().items() if name.endswith("XTEST keyboard"))

    def layout(self):
        """The XKB names the server's keymap was made from (`setxkbmap -query`)."""
        out = self.x("setxkbmap", "-query")
        return dict((k.strip(), v.strip()) for k, _, v in
                    (line.partition(":") for line in out.splitlines()) if v)

    def lock_group(self, group):
        """Locks the keyboard's group `group` (from 0), as a layout switch of the user's
        would."""
        done = subprocess.run([XTOOL, "lock-group", str(group)], env=self.env,
                              stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=WAIT_SECONDS)
        if done.returncode != 0:
            raise RuntimeError(f"group {group} not locked")

    def mods(self):
        """The core keyboard's modifier state: {"depressed": mask, "latched": mask, "locked":
        mask}, each a core modifier mask (Shift 1, Lock 2, Control 4, Mod1 8 ... Mod5 128)."""
        words = self.xtool("mods").split()
        return {name: int(value, 16) for name, value in zip(words[::2], words[1::2])}

    def lock_mods(self, mask, on):
        """Locks the modifiers of `on` and unlocks the others of `mask`, as lock keys would."""
        done = subprocess.run([XTOOL, "lock-mods", str(mask), str(on)], env=self.env,
                              stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=WAIT_SECONDS)
        if done.returncode != 0:
            raise RuntimeError(f"modifiers {on:#x} of {mask:#x} not locked")

    def set_layout(self, names):
        """Makes the keymap from XKB names ({"layout": "de"}, or what layout() gave: the way
        back to a keymap equal to the one those names made). Uploading a saved dump is not:
        xkbcomp renames parts of it on the way in."""
        args = ["setxkbmap", "-rules", names.get("rules", "evdev"),
                "-model", names.get("model", "pc105"), "-layout", names["layout"],
                "-variant", names.get("variant", ""), "-option", ""]
        for option in filter(None, names.get("options", "").split(",")):
            args += ["-option", option]
        self.x(*args)

    # --- the applications in front ------------------------------------------------------------

    def start_xterm(self, path, window_class=None, application_keypad=False,
                    timeout=WAIT_SECONDS):
        """xterm running `cat > path` on a raw terminal, once it is in front and cat reads;
        returns its window. `window_class` replaces the class of its WM_CLASS (XTerm). With
        `application_keypad`, the terminal is first put in application keypad mode (DECKPAM),
        in which the keypad's keys send escape sequences rather than their characters."""
        options = ["-class", window_class] if window_class else []
        keypad = r"printf '\033=' && " if application_keypad else ""
        self.start(["xterm", *options, "-T", "qp-xterm", "-u8", "-e", "sh", "-c",
                    keypad + 'stty raw -echo && exec cat > "$0"', path])
        # The shell creates the file only after stty: from then on every byte reaches it.
        wait_until(lambda: os.path.exists(path), timeout, what="cat writing to " + path)
        window = self.wait_window(name="^qp-xterm$", timeout=timeout)
        self.activate(window, timeout)
        return window

    def start_keylog(self, log_path, timeout=WAIT_SECONDS, slow_ms=0):
        """qp_keylog logging to log_path, once it has the keyboard focus; returns its window.
        With `slow_ms`, it takes that much longer over each key event."""
        self.start([KEYLOG, *(["--slow", str(slow_ms)] if slow_ms else []), log_path])
        title = "Quickpick key log " + os.path.basename(log_path)
        window = self.wait_window(name="^" + re.escape(title) + "$", timeout=timeout)
        wait_until(lambda: any(e["event"] == "focus-in" for e in read_events(log_path)),
                   timeout, what="the key log window focused")
        self.wait_active(window, timeout)
        return window

    def start_mousepad(self, probe_log, timeout=WAIT_SECONDS):
        """mousepad with an empty document in its own D-Bus session, its text views reported
        to probe_log + ".text"; returns its window once it is in front, waited for at most
        `timeout` seconds at each step."""
        # A mousepad ended by a signal leaves its autosaved documents behind, and the next one
        # would first ask whether to restore them.
        shutil.rmtree(os.path.join(self.data, "Mousepad"), ignore_errors=True)
        return self.start_gtk_editor(["mousepad", "--disable-server"], "^Mousepad$", probe_log,
                                     timeout)

    def start_gtk_editor(self, args, window_class, probe_log, timeout=WAIT_SECONDS):
        """A GTK editor (`args`) in its own D-Bus session, its text views reported to
        probe_log + ".text"; returns its window (WM_CLASS matching `window_class`) once its
        text view is there and it is in front, waited for at most `timeout` seconds at each
        step."""
        self.start(["dbus-run-session", "--", *args], env=self.probe_env(probe_log))
        window = self.wait_window(cls=window_class, timeout=timeout)
        wait_until(lambda: os.path.exists(probe_log + ".text"), timeout,
                   what=f"{args[0]}'s text view")
        self.activate(window, timeout)
        return window

    def probe_env(self, probe_log, env=None, modules=()):
        """The environment for a GTK program whose windows the probe module reports, with
        further GTK modules (paths) loaded after it."""
        env = dict(env or self.env)
        env["GTK_MODULES"] = ":".join([PROBE_MODULE, *modules])
        env["QP_PROBE_LOG"] = probe_log
        return env

    # --- pictures and the end -----------------------------------------------------------------

    def screenshot(self, path):
        return screenshot(self.env, path)

    def end_processes(self, processes):
        end_process_groups(processes)

    def close(self):
        self.end_processes(self.processes)
        stop_display(self.xvfb)
        shutil.rmtree(self.root, ignore_errors=True)


# --- reading back what arrived ------------------------------------------------------------------

def end_process_groups(processes):
    """Ends each process's group (every program started here has a session of its own): TERM,
    then KILL for one that has not ended within ten seconds."""
    for process in processes:
        if process.poll() is None:
            with contextlib.suppress(OSError):
                os.killpg(process.pid, signal.SIGTERM)
    for process in processes:
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            with contextlib.suppress(OSError):
                os.killpg(process.pid, signal.SIGKILL)
            process.wait(timeout=10)


def test_failed(case):
    """Whether the unittest test `case`, in its tearDown, has failed so far, a subtest of it
    included. (Python 3.11 sets the outcome's `success` afresh for tearDown itself, so it
    reads True there after any failure.)"""
    outcome = case._outcome
    result = getattr(outcome, "result", None)
    if result is None:
        return not getattr(outcome, "success", True)
    return any(test is case or getattr(test, "test_case", None) is case
               for test, _ in result.errors + result.failures)


def read_events(log_path):
    """The JSON lines of a key log or probe log written so far (a last line still being
    written is left out)."""
    try:
        with open(log_path, encoding="utf-8") as f:
            lines = f.read().split("\n")
    except FileNotFoundError:
        return []
    return [json.loads(line) for line in lines[:-1] if line]


def read_text(path):
    """A file's text as UTF-8 ("" while it does not exist)."""
    try:
        with open(path, "rb") as f:
            return f.read().decode("utf-8", errors="replace")
    except FileNotFoundError:
        return ""


def wait_text(read, expected, timeout=WAIT_SECONDS):
    """What read() gives once it equals `expected`, or what it gives when the timeout has
    passed."""
    return winehost.wait_text(read, expected, timeout)


def wait_probe(log_path, predicate, timeout=WAIT_SECONDS, what="a window in the probe log"):
    """The first window the probe log reports that `predicate` accepts."""
    def found():
        return next((w for w in read_events(log_path) if predicate(w)), None)

    return wait_until(found, timeout, interval=0.05, what=what)


