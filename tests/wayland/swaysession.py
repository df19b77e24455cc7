#!/usr/bin/env python3
"""A headless sway desktop for the Wayland tests: the compositor, the input devices of the rig,
and the applications keys are typed into.

A `SwaySession` is one compositor of its own with a home, XDG folders and a runtime folder
under one temporary folder, so sessions running side by side never see each other's windows,
keys, menu files or lock files. sway refuses to run as root: when the tests run as root,
everything of the session runs as the plain user RIG_USER, made once (useradd). close() ends
everything it started.

  - qp_wlinput keeps one virtual keyboard (the full `us` keymap) and one virtual pointer alive
    for the whole session: a seat without devices has neither, and a fresh device's first
    events are lost while clients bind it. Its keys are what a user presses.
  - swaymsg moves and clicks the pointer and reads the tree (the window in front, its pid).
  - foot running `cat > FILE` on a raw terminal: every key's bytes reach FILE at once.
  - grim takes screenshots.

Only the standard library is used.
"""
import json
import os
import pwd
import shutil
import subprocess
import sys

from compositor_session import BIN, BUILD, KEYLOG, PROBE_MODULE, WLINPUT, CompositorSession  # noqa: F401

sys.path.append(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "x11"))
from xsession import (WAIT_SECONDS, end_process_groups, read_events,  # noqa: E402,F401
                      read_text, test_failed, wait_probe, wait_text, wait_until)

RIG_USER = "qp-wayland-test"
SCREEN_WIDTH, SCREEN_HEIGHT = 1280, 1024


def log(message):
    print(f"[swaysession] {message}", file=sys.stderr, flush=True)


def why_sway_cannot_run():
    """A reason when sway cannot run here at all (the tests are then skipped), else None."""
    for tool in ("sway", "swaymsg", "foot", "grim"):
        if shutil.which(tool) is None:
            return f"{tool} is not installed (scripts/setup.sh installs it)"
    if os.geteuid() == 0 and shutil.which("useradd") is None:
        return "running as root, and no useradd to make the plain user sway needs"
    return None


def rig_user():
    """(uid, gid) the session runs as: RIG_USER when we are root (made now if missing), else
    ourselves."""
    if os.geteuid() != 0:
        return os.getuid(), os.getgid()
    try:
        entry = pwd.getpwnam(RIG_USER)
    except KeyError:
        subprocess.run(["useradd", "--system", "--create-home", "--shell", "/bin/sh", RIG_USER],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        entry = pwd.getpwnam(RIG_USER)
    return entry.pw_uid, entry.pw_gid


class SwaySession(CompositorSession):
    def __init__(self, name="session"):
        super().__init__(f"quickpick-wayland-{name}-", *rig_user())
        if os.geteuid() == 0:
            self.env["USER"] = RIG_USER
        self.env.update({
            "WLR_BACKENDS": "headless", "WLR_LIBINPUT_NO_DEVICES": "1",
            "WLR_RENDERER": "pixman", "DBUS_SESSION_BUS_ADDRESS": "disabled:",
        })
        config = os.path.join(self.root, "sway.cfg")
        with open(config, "w") as f:
            f.write(f"output HEADLESS-1 resolution {SCREEN_WIDTH}x{SCREEN_HEIGHT} position 0 0\n"
                    "default_border none\nfocus_follows_mouse no\n")
        self.sway = self.start_server(["sway", "-c", config], stderr=self.log("sway.log"))
        socket = wait_until(lambda: self.wayland_socket(), WAIT_SECONDS, what="sway's socket")
        self.env["WAYLAND_DISPLAY"] = socket
        self.env["SWAYSOCK"] = wait_until(lambda: self.ipc_socket(), WAIT_SECONDS,
                                          what="sway's IPC socket")
        wait_until(lambda: self.swaymsg("-t", "get_version").returncode == 0, WAIT_SECONDS,
                   what="sway answering")
        self.start_input(SCREEN_WIDTH, SCREEN_HEIGHT)

    def wayland_socket(self):
        names = [n for n in os.listdir(self.runtime)
                 if n.startswith("wayland-") and not n.endswith(".lock")]
        return names[0] if names else None

    def ipc_socket(self):
        names = [n for n in os.listdir(self.runtime) if n.startswith("sway-ipc.")]
        return os.path.join(self.runtime, names[0]) if names else None

    def swaymsg(self, *args):
        return self.run("swaymsg", *args)

    # --- windows --------------------------------------------------------------------------------

    def tree(self):
        return json.loads(self.swaymsg("-t", "get_tree").stdout or "{}")

    def focused(self):
        """The con that has the focus ({} when none does)."""
        stack = [self.tree()]
        while stack:
            node = stack.pop()
            if node.get("focused") and node.get("type") in ("con", "floating_con"):
                return node
            stack += node.get("nodes", []) + node.get("floating_nodes", [])
        return {}

    def wait_focused(self, app_id=None, pid=None, timeout=WAIT_SECONDS):
        def matches():
            con = self.focused()
            return con if con and (app_id is None or con.get("app_id") == app_id) and \
                (pid is None or con.get("pid") == pid) else None
        return wait_until(matches, timeout, what=f"a window app_id={app_id} pid={pid} in front")

    # --- input ----------------------------------------------------------------------------------

    def move_pointer(self, x, y):
        self.swaymsg("seat", "-", "cursor", "set", str(x), str(y))

    def click(self):
        self.swaymsg("seat", "-", "cursor", "press", "button1")
        self.swaymsg("seat", "-", "cursor", "release", "button1")

    # --- the applications in front --------------------------------------------------------------

    def start_foot(self, path, app_id="qp-foot"):
        """foot running `cat > path` on a raw terminal, once it is in front and cat reads;
        returns (process, its con)."""
        process = self.start(["foot", "--app-id", app_id, "sh", "-c",
                              'stty raw -echo && exec cat > "$0"', path])
        wait_until(lambda: os.path.exists(path), WAIT_SECONDS, what="cat writing to " + path)
        return process, self.wait_focused(app_id=app_id)

    def start_keylog(self, log_path, env=None):
        """qp_keylog on GTK's Wayland backend, once it has the keyboard focus."""
        process = self.start_keylog_window(log_path, env)
        return process, self.wait_focused(pid=process.pid)

    # --- pictures and the end -------------------------------------------------------------------

    def screenshot(self, path):
        os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
        inside = os.path.join(self.root, "shot.png")
        self.run("grim", inside)
        shutil.copyfile(inside, path)
        return path
