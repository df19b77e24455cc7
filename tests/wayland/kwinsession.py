#!/usr/bin/env python3
"""A headless KWin desktop for the KWin tests: the compositor with a session bus of its own,
the rig's input, and the GTK window keys are typed into.

A `KWinSession` is one `kwin_wayland --virtual` with a home, XDG folders, a runtime folder and
a session bus under one temporary folder, so sessions running side by side never see each
other's windows, keys, menu files or lock files. KWin runs as whoever runs the tests (root
too). The packaged kwin_wayland carries a file capability that some containers refuse to
exec: the session runs a copy of it, which has none. close() ends everything it started.

  - qp_kwinput keeps one fake-input client connected for the whole session: the seat has a
    pointer only while one is, and its keys are what a user presses.
  - `allow_fake_input` False leaves KWin's permission check on: then only a program that a
    .desktop file in $XDG_DATA_HOME/applications names by its absolute path, with
    X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input, sees fake input: the rig's own input
    and the programs `allowed`, whose files are written before KWin starts.
  - There are no screenshots under KWin here: a failing test keeps KWin's log instead.

Only the standard library is used.
"""
import os
import shutil
import subprocess
import sys
import tempfile

import swaysession
from swaysession import WAIT_SECONDS, read_events, wait_until  # noqa: F401

KWINPUT = os.path.join(swaysession.BIN, "qp_kwinput")
KEYLOG = swaysession.KEYLOG
SCREEN_WIDTH, SCREEN_HEIGHT = swaysession.SCREEN_WIDTH, swaysession.SCREEN_HEIGHT


def why_kwin_cannot_run():
    """A reason when KWin cannot run here at all (the tests are then skipped), else None."""
    for tool in ("kwin_wayland", "dbus-daemon", "gdbus"):
        if shutil.which(tool) is None:
            return f"{tool} is not installed (scripts/setup.sh installs it)"
    return None


def desktop_entry(program):
    """The text of a .desktop file that lets `program` (an absolute path) use fake input."""
    return ("[Desktop Entry]\nType=Application\nName=" + os.path.basename(program) +
            "\nExec=" + program + "\nNoDisplay=true\n"
            "X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input\n")


class KWinSession:
    def __init__(self, name="session", allow_fake_input=True, allowed=()):
        self.root = tempfile.mkdtemp(prefix=f"quickpick-kwin-{name}-")
        self.processes = []
        self.home = self.folder("home")
        self.config = self.folder("config")
        self.runtime = self.folder("runtime")
        os.chmod(self.runtime, 0o700)
        self.applications = self.folder("data", "applications")
        self.env = self.session_env()
        self.kwin_binary = os.path.join(self.root, "kwin_wayland")
        shutil.copyfile(shutil.which("kwin_wayland"), self.kwin_binary)
        os.chmod(self.kwin_binary, 0o755)
        self.bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                    stderr=subprocess.DEVNULL,
                                    stdout=subprocess.PIPE, stdin=subprocess.DEVNULL,
                                    env=self.env, start_new_session=True)
        self.processes.append(self.bus)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.bus.stdout.readline().decode().strip()
        kwin_env = dict(self.env, KWIN_COMPOSE="Q")
        if allow_fake_input:
            kwin_env["KWIN_WAYLAND_NO_PERMISSION_CHECKS"] = "1"
        else:
            for program in (KWINPUT,) + tuple(allowed):
                self.allow(program)
        self.kwin_log = open(os.path.join(self.root, "kwin.log"), "wb")
        self.kwin = self.start([self.kwin_binary, "--virtual", "--no-lockscreen", "--width",
                                str(SCREEN_WIDTH), "--height", str(SCREEN_HEIGHT), "--socket",
                                "kwin-test"], env=kwin_env, stderr=self.kwin_log)
        wait_until(lambda: os.path.exists(os.path.join(self.runtime, "kwin-test")), WAIT_SECONDS,
                   what="KWin's socket")
        self.env["WAYLAND_DISPLAY"] = "kwin-test"
        wait_until(lambda: self.kwin_answers(), WAIT_SECONDS, what="KWin on the session bus")
        self.input = self.start([KWINPUT], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                stderr=None)
        line = self.input.stdout.readline().decode().strip()
        if line != "ready":
            raise RuntimeError(f"qp_kwinput did not start: {line!r}")
        self.move_pointer(SCREEN_WIDTH // 2, SCREEN_HEIGHT // 2)

    def folder(self, *parts):
        path = os.path.join(self.root, *parts)
        os.makedirs(path, exist_ok=True)
        return path

    def session_env(self):
        env = {key: value for key, value in os.environ.items()
               if not key.startswith(("XDG_", "DBUS_", "WAYLAND_", "GTK_", "QT_", "SWAY", "KWIN"))
               and key not in ("DISPLAY", "SESSION_MANAGER", "DESKTOP_SESSION", "VISUAL",
                               "EDITOR", "GDK_BACKEND")}
        env.update({
            "HOME": self.home,
            "XDG_CONFIG_HOME": self.config,
            "XDG_DATA_HOME": self.folder("data"),
            "XDG_DATA_DIRS": self.folder("data") + ":/usr/share",
            "XDG_CACHE_HOME": self.folder("cache"),
            "XDG_RUNTIME_DIR": self.runtime,
            "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8",
            "NO_AT_BRIDGE": "1", "QT_QPA_PLATFORM": "wayland",
        })
        return env

    def kwin_answers(self):
        return self.run("gdbus", "call", "--session", "--dest", "org.kde.KWin", "--object-path",
                        "/Scripting", "--method", "org.freedesktop.DBus.Peer.Ping"
                        ).returncode == 0

    def allow(self, program):
        """Lets `program` (an absolute path) use fake input, as the Debian package's .desktop
        file lets /usr/lib/quickpick/quickpick."""
        path = os.path.join(self.applications, os.path.basename(program) + ".desktop")
        with open(path, "w") as f:
            f.write(desktop_entry(program))

    # --- processes ------------------------------------------------------------------------------

    def start(self, args, env=None, **kwargs):
        """Starts a program without waiting for it; returns its Popen."""
        kwargs.setdefault("stdin", subprocess.DEVNULL)
        kwargs.setdefault("stdout", subprocess.DEVNULL)
        kwargs.setdefault("stderr", subprocess.DEVNULL)
        process = subprocess.Popen(args, env=env or self.env, start_new_session=True,
                                   cwd=self.root, **kwargs)
        self.processes.append(process)
        return process

    def as_user(self):
        return {}

    def run(self, *args, timeout=WAIT_SECONDS):
        return subprocess.run(list(args), env=self.env, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=timeout, cwd=self.root)

    # --- input ----------------------------------------------------------------------------------

    command = swaysession.SwaySession.command
    keys = swaysession.SwaySession.keys
    keys_down = swaysession.SwaySession.keys_down

    def move_pointer(self, x, y):
        self.command(f"move {x} {y}")

    def click(self):
        self.command("click")

    # --- the application in front ---------------------------------------------------------------

    def start_keylog(self, log_path, env=None, program=KEYLOG):
        """qp_keylog (or a copy of it at `program`) on GTK's Wayland backend, once it has the
        keyboard focus."""
        env = dict(env or self.env)
        env["GDK_BACKEND"] = "wayland"
        process = self.start([program, log_path], env=env)
        wait_until(lambda: any(e["event"] == "focus-in" for e in read_events(log_path)),
                   WAIT_SECONDS, what="the key log window focused")
        return process, {"pid": process.pid}

    probe_env = swaysession.SwaySession.probe_env

    # --- the end --------------------------------------------------------------------------------

    def screenshot(self, path):
        """No screenshots under KWin: KWin's log so far, next to where the picture would be."""
        os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
        self.kwin_log.flush()
        shutil.copyfile(os.path.join(self.root, "kwin.log"), path + ".kwin.log")
        return path

    end_processes = swaysession.SwaySession.end_processes

    def close(self):
        self.end_processes([p for p in self.processes if p not in (self.kwin, self.bus)])
        self.end_processes([self.kwin])
        self.end_processes([self.bus])
        self.kwin_log.close()
        shutil.rmtree(self.root, ignore_errors=True)


if __name__ == "__main__":
    session = KWinSession("manual")
    print("WAYLAND_DISPLAY=kwin-test XDG_RUNTIME_DIR=" + session.runtime, file=sys.stderr)
    session.close()
