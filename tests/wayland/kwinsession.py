#!/usr/bin/env python3
"""A headless KWin desktop for the KWin tests: the compositor with a session bus of its own,
the rig's input, and the GTK window keys are typed into.

A `KWinSession` is one `kwin_wayland --virtual` with a home, XDG folders, a runtime folder and
a session bus under one temporary folder, so sessions running side by side never see each
other's windows, keys, menu files or lock files. KWin runs as whoever runs the tests (root
too). The packaged kwin_wayland carries a file capability that some containers refuse to
exec: the session runs a copy of it, which has none. close() ends everything it started.

  - qp_wlinput keeps one fake-input client connected for the whole session: the seat has a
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

import swaysession
from compositor_session import WLINPUT, CompositorSession
from swaysession import WAIT_SECONDS, read_events, wait_until  # noqa: F401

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


class KWinSession(CompositorSession):
    def __init__(self, name="session", allow_fake_input=True, allowed=()):
        super().__init__(f"quickpick-kwin-{name}-", os.getuid(), os.getgid())
        self.applications = self.folder("data", "applications")
        self.env.update({"XDG_DATA_DIRS": self.folder("data") + ":/usr/share",
                         "QT_QPA_PLATFORM": "wayland"})
        self.kwin_binary = os.path.join(self.root, "kwin_wayland")
        shutil.copyfile(shutil.which("kwin_wayland"), self.kwin_binary)
        os.chmod(self.kwin_binary, 0o755)
        self.bus = self.start_server(["dbus-daemon", "--session", "--nofork",
                                      "--print-address=1"], stdout=subprocess.PIPE)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.bus.stdout.readline().decode().strip()
        kwin_env = dict(self.env, KWIN_COMPOSE="Q")
        if allow_fake_input:
            kwin_env["KWIN_WAYLAND_NO_PERMISSION_CHECKS"] = "1"
        else:
            for program in (WLINPUT,) + tuple(allowed):
                self.allow(program)
        self.kwin_log = self.log("kwin.log")
        self.kwin = self.start_server([self.kwin_binary, "--virtual", "--no-lockscreen",
                                       "--width", str(SCREEN_WIDTH), "--height",
                                       str(SCREEN_HEIGHT), "--socket", "kwin-test"],
                                      env=kwin_env, stderr=self.kwin_log)
        wait_until(lambda: os.path.exists(os.path.join(self.runtime, "kwin-test")), WAIT_SECONDS,
                   what="KWin's socket")
        self.env["WAYLAND_DISPLAY"] = "kwin-test"
        wait_until(lambda: self.kwin_answers(), WAIT_SECONDS, what="KWin on the session bus")
        self.start_input(SCREEN_WIDTH, SCREEN_HEIGHT)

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

    # --- input ----------------------------------------------------------------------------------

    def move_pointer(self, x, y):
        self.command(f"move {x} {y}")

    def click(self):
        self.command("click")

    # --- the application in front ---------------------------------------------------------------

    def start_keylog(self, log_path, env=None, program=KEYLOG):
        """qp_keylog (or a copy of it at `program`) on GTK's Wayland backend, once it has the
        keyboard focus."""
        process = self.start_keylog_window(log_path, env, program)
        return process, {"pid": process.pid}

    # --- pictures ------------------------------------------------------------------------------

    def screenshot(self, path):
        """No screenshots under KWin: KWin's log so far, next to where the picture would be."""
        os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
        self.kwin_log.flush()
        shutil.copyfile(os.path.join(self.root, "kwin.log"), path + ".kwin.log")
        return path


if __name__ == "__main__":
    session = KWinSession("manual")
    print("WAYLAND_DISPLAY=kwin-test XDG_RUNTIME_DIR=" + session.runtime, file=sys.stderr)
    session.close()
