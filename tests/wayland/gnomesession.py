#!/usr/bin/env python3
"""A headless GNOME Shell desktop for the GNOME tests: the shell with buses of its own,
Quickpick's extension, the rig's extension, and the GTK window keys are typed into.

A `GnomeSession` is one `gnome-shell --headless --wayland` with a home, XDG folders, a runtime
folder, a session bus and a system bus under one temporary folder, so sessions running side
by side never see each other's windows, keys, menu files or lock files. It runs as root (the
tests are skipped otherwise): the shell needs a system bus, and where /run/systemd/seats exists
it wants logind, so it runs in a private mount namespace with a tmpfs over /run/systemd and
talks to a system bus of the session's own. HOME is set before the session bus starts, since
that bus starts dconf with its own environment. close() ends everything it started.

  - The extensions live in $HOME/.local/share/gnome-shell/extensions and are turned on in
    dconf before the shell starts (the shell reads new extensions only when it starts):
    Quickpick's (the form the build made for GNOME Shell 43, or the folder `extension`),
    unless `with_extension` is False, and the rig's (tests/wayland/gnome-rig), which keeps one virtual keyboard and one
    virtual pointer alive for the whole session, hides the overview, and answers Eval on
    org.quickpick.Rig once the shell has started: that name is the session's readiness.
  - Quickpick's extension answers only /usr/lib/quickpick/quickpick and the paths of an
    `allowed-callers` file beside it that root owns and alone may write: the rig, running as
    root, writes one there naming the build's program (`allowed`).
  - Screenshots come from the shell's own Shell.Screenshot, through the rig's extension.

Only the standard library is used (and gdbus for the bus calls).
"""
import ast
import json
import os
import shutil
import subprocess
import sys
import tempfile

import swaysession
from compositor_session import KEYLOG, CompositorSession
from swaysession import WAIT_SECONDS, read_events, wait_until  # noqa: F401

SCREEN_WIDTH, SCREEN_HEIGHT = swaysession.SCREEN_WIDTH, swaysession.SCREEN_HEIGHT
UUID = "quickpick@quickpick.org"
RIG_UUID = "quickpick-rig@quickpick.org"
EXTENSION = os.path.join(swaysession.BIN, "gnome-shell", "43", UUID)
RIG_EXTENSION = os.path.join(os.path.dirname(os.path.abspath(__file__)), "gnome-rig")
# The whole program the command execs: the caller the extension sees.
PROGRAM = os.path.realpath(os.path.join(swaysession.BIN, "lib", "quickpick", "quickpick"))

SYSTEM_BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path={path}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
"""


def log(message):
    print(f"[gnomesession] {message}", file=sys.stderr, flush=True)


def why_gnome_cannot_run():
    """A reason when GNOME Shell cannot run here at all (the tests are then skipped), else
    None."""
    for tool in ("gnome-shell", "dbus-daemon", "gdbus", "gsettings", "unshare", "mount"):
        if shutil.which(tool) is None:
            return f"{tool} is not installed (scripts/setup.sh installs it)"
    if os.geteuid() != 0:
        return "not root: the shell runs in a mount namespace of its own, and the file that " \
               "lets the extension answer the build's program must be root's"
    if not os.path.isdir(EXTENSION):
        return f"the build made no extension at {EXTENSION}"
    return None


class GnomeSession(CompositorSession):
    def __init__(self, name="session", with_extension=True, allowed=(PROGRAM,),
                 extension=EXTENSION):
        super().__init__(f"quickpick-gnome-{name}-", os.getuid(), os.getgid())
        # The variables GNOME's programs read to know their session, and the extensions' data
        # folder in $HOME.
        for key in [key for key in self.env if key.startswith(("GNOME_", "GIO_"))]:
            del self.env[key]
        self.env.update({
            "XDG_DATA_HOME": self.folder("home", ".local", "share"),
            "XDG_DATA_DIRS": "/usr/local/share:/usr/share",
            "XDG_CURRENT_DESKTOP": "GNOME",
            "XDG_SESSION_TYPE": "wayland",
            "GSETTINGS_BACKEND": "dconf",
        })
        extensions = self.folder("home", ".local", "share", "gnome-shell", "extensions")
        enabled = [RIG_UUID]
        shutil.copytree(RIG_EXTENSION, os.path.join(extensions, RIG_UUID))
        if with_extension:
            ours = os.path.join(extensions, UUID)
            shutil.copytree(extension, ours)
            os.chmod(ours, 0o755)
            with open(os.path.join(ours, "allowed-callers"), "w") as f:
                f.write("".join(path + "\n" for path in allowed))
            os.chmod(os.path.join(ours, "allowed-callers"), 0o644)
            enabled.append(UUID)
        # A system bus of the session's own: the shell aborts without one.
        system_socket = os.path.join(self.root, "system_bus_socket")
        config = os.path.join(self.root, "system-bus.conf")
        with open(config, "w") as f:
            f.write(SYSTEM_BUS_CONFIG.format(path=system_socket))
        self.system_bus = self.start_server(["dbus-daemon", "--config-file=" + config, "--nofork"])
        self.env["DBUS_SYSTEM_BUS_ADDRESS"] = "unix:path=" + system_socket
        self.bus = self.start_server(["dbus-daemon", "--session", "--nofork",
                                      "--print-address=1"], stdout=subprocess.PIPE)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.bus.stdout.readline().decode().strip()
        wait_until(lambda: os.path.exists(system_socket), WAIT_SECONDS, what="the system bus")
        self.gsettings("set", "org.gnome.shell", "enabled-extensions", repr(enabled))
        self.gsettings("set", "org.gnome.shell", "disable-user-extensions", "false")
        self.gsettings("set", "org.gnome.desktop.interface", "enable-animations", "false")
        if shutil.which("pipewire"):
            self.start(["pipewire"])
        self.shell_log = self.log("gnome-shell.log")
        hide_logind = ("if [ -d /run/systemd ]; then mount -t tmpfs none /run/systemd; fi; "
                       'exec "$@"')
        self.shell = self.start_server(
            ["unshare", "-m", "--propagation", "private", "sh", "-c", hide_logind, "sh",
             "gnome-shell", "--headless", "--wayland", "--no-x11", "--wayland-display=gs-test",
             "--virtual-monitor", f"{SCREEN_WIDTH}x{SCREEN_HEIGHT}"],
            stdout=self.shell_log, stderr=subprocess.STDOUT)
        self.env["WAYLAND_DISPLAY"] = "gs-test"
        try:
            wait_until(lambda: self.shell.poll() is not None or self.rig_answers(), 60,
                       what="GNOME Shell with the rig's extension on the session bus")
            if self.shell.poll() is not None:
                raise RuntimeError("gnome-shell ended: " + self.shell_log_text()[-3000:])
        except Exception:
            self.close(keep=True)
            raise
        self.move_pointer(SCREEN_WIDTH // 2, SCREEN_HEIGHT // 2)

    def shell_log_text(self):
        self.shell_log.flush()
        with open(os.path.join(self.root, "gnome-shell.log"), errors="replace") as f:
            return f.read()

    def gsettings(self, *args):
        result = self.run("gsettings", *args)
        if result.returncode != 0:
            raise RuntimeError(f"gsettings {args}: {result.stderr.decode(errors='replace')}")

    # --- the rig's extension --------------------------------------------------------------------

    def rig_answers(self):
        return self.run("gdbus", "call", "--session", "--dest", "org.quickpick.Rig",
                        "--object-path", "/org/quickpick/Rig",
                        "--method", "org.freedesktop.DBus.Peer.Ping").returncode == 0

    def eval(self, code):
        """Runs `code` (a JavaScript function body; `rig` is the rig's extension) in the shell
        and returns what it returns, through JSON."""
        result = self.run("gdbus", "call", "--session", "--dest", "org.quickpick.Rig",
                          "--object-path", "/org/quickpick/Rig", "--method",
                          "org.quickpick.Rig.Eval", code)
        if result.returncode != 0:
            raise RuntimeError("the rig's Eval failed: " + result.stderr.decode(errors="replace"))
        # gdbus prints ('JSON',) with the string in GVariant text form.
        text = result.stdout.decode().strip()
        return json.loads(ast.literal_eval(text)[0])

    def call_extension(self, method):
        """Calls Quickpick's extension as the rig (gdbus, not the allowed program)."""
        return self.run("gdbus", "call", "--session", "--dest", "org.quickpick.Shell",
                        "--object-path", "/org/quickpick/Shell", "--method",
                        "org.quickpick.Shell1." + method)

    # --- input ----------------------------------------------------------------------------------

    def keys(self, *chords):
        for chord in chords:
            self.eval(f"rig.chord({json.dumps(chord)});")

    def keys_down(self):
        return self.eval("return rig.keysDown();")

    def move_pointer(self, x, y):
        self.eval(f"rig.move({int(x)}, {int(y)});")
        wait_until(lambda: self.eval("return global.get_pointer().slice(0, 2);") == [x, y],
                   WAIT_SECONDS, what=f"the pointer at {x},{y}")

    def click(self):
        self.eval("rig.click();")

    # --- what the shell shows -------------------------------------------------------------------

    def menu(self):
        """Quickpick's menu as the shell shows it (rig.menu()), or None."""
        return self.eval("return rig.menu();")

    def focus(self):
        return self.eval("return rig.focus();")

    def color(self, x, y):
        return self.eval(f"return rig.color({int(x)}, {int(y)});")

    # --- the application in front ---------------------------------------------------------------

    def start_keylog(self, log_path, env=None, program=KEYLOG):
        """qp_keylog (or a copy of it at `program`) on GTK's Wayland backend, once it has the
        keyboard focus and is the shell's focus window (which Quickpick's extension reports)."""
        process = self.start_keylog_window(log_path, env, program)
        wait_until(lambda: (self.focus() or {}).get("pid") == process.pid, WAIT_SECONDS,
                   what="the key log window the shell's focus window")
        return process, {"pid": process.pid}

    # --- the end --------------------------------------------------------------------------------

    def screenshot(self, path):
        """A picture of the screen through the shell's own screenshot call, and the shell's
        log beside it."""
        os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
        inside = os.path.join(self.root, "shot.png")
        try:
            self.eval(f"return rig.screenshot({json.dumps(inside)});")
            shutil.copyfile(inside, path)
        except Exception as error:  # a failing test keeps its log at least
            log(f"no screenshot: {error}")
        with open(path + ".gnome-shell.log", "w") as f:
            f.write(self.shell_log_text())
        return path

    def close(self, keep=False):
        if keep:
            log("gnome-shell's log:\n" + self.shell_log_text()[-4000:])
        super().close()


if __name__ == "__main__":
    session = GnomeSession("manual")
    print(json.dumps(session.focus()), session.menu(), file=sys.stderr)
    session.close()
