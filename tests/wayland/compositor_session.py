"""What the headless sway and KWin sessions of the Wayland tests share (swaysession.py,
kwinsession.py): a temporary folder with a home, XDG folders and a runtime folder, programs
started as the session's user in sessions of their own, the rig's keyboard and pointer
(qp_wlinput, which takes what the compositor offers), and the end: every program the session
started, then its own servers, the last started first (the compositor, then the bus it uses),
then the folder.

Only the standard library is used.
"""
import atexit
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.append(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "x11"))
from xsession import WAIT_SECONDS, end_process_groups, read_events, wait_until  # noqa: E402

# The build the tests run (the linux preset's folder).
BUILD = os.environ.get("QP_BIN", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                              "..", "build", "linux"))


def reachable_by_others(path):
    """Whether a user other than the folders' owners can get to `path`: every folder on the way
    lets others through."""
    path = os.path.realpath(path)
    while True:
        if not os.stat(path).st_mode & 0o001:
            return False
        parent = os.path.dirname(path)
        if parent == path:
            return True
        path = parent


def programs_reachable_by_the_session_user(build):
    """`build`, or where sway's plain user can run its programs from: a checkout in root's home
    (0700 on Debian) is out of that user's reach, so the programs the sessions run (the rig's
    tools and modules, quickpick's command and program, the extension) are copied to a folder
    of their own that everyone may read, removed when the tests end."""
    if os.geteuid() != 0 or not os.path.isdir(build) or reachable_by_others(build):
        return build
    mirror = tempfile.mkdtemp(prefix="quickpick-rig-programs-")
    os.chmod(mirror, 0o755)
    atexit.register(shutil.rmtree, mirror, ignore_errors=True)
    for name in os.listdir(build):
        path = os.path.join(build, name)
        if name in ("bin", "lib", "gnome-shell") and os.path.isdir(path):
            shutil.copytree(path, os.path.join(mirror, name), symlinks=True)
        elif os.path.isfile(path) and (name.startswith("qp_") or name.endswith(".so")):
            shutil.copy2(path, mirror)
    return mirror


# Where the sessions run the build's programs from.
BIN = programs_reachable_by_the_session_user(BUILD)
WLINPUT = os.path.join(BIN, "qp_wlinput")
KEYLOG = os.path.join(BIN, "qp_keylog")
PROBE_MODULE = os.path.join(BIN, "libqp_gtk_probe.so")
# What a session takes from the environment of the tests: nothing of a desktop of theirs.
FOREIGN_PREFIXES = ("XDG_", "DBUS_", "WAYLAND_", "GTK_", "QT_", "SWAY", "KWIN")
FOREIGN_NAMES = ("DISPLAY", "SESSION_MANAGER", "DESKTOP_SESSION", "VISUAL", "EDITOR",
                 "GDK_BACKEND")


class CompositorSession:
    def __init__(self, prefix, uid, gid):
        self.uid, self.gid = uid, gid
        self.root = tempfile.mkdtemp(prefix=prefix)
        os.chmod(self.root, 0o755)
        self.processes = []
        # The session's own servers, ended after everything else, the last started first.
        self.servers = []
        self.logs = []
        self.home = self.folder("home")
        self.config = self.folder("config")
        self.runtime = self.folder("runtime")
        os.chmod(self.runtime, 0o700)
        os.chown(self.root, self.uid, self.gid)
        self.env = {key: value for key, value in os.environ.items()
                    if not key.startswith(FOREIGN_PREFIXES) and key not in FOREIGN_NAMES}
        self.env.update({
            "HOME": self.home,
            "XDG_CONFIG_HOME": self.config,
            "XDG_DATA_HOME": self.folder("data"),
            "XDG_CACHE_HOME": self.folder("cache"),
            "XDG_RUNTIME_DIR": self.runtime,
            "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8",
            "NO_AT_BRIDGE": "1",
        })

    def folder(self, *parts):
        """The folder `parts` under the session's root, made (owned by the session's user) if
        it is not there."""
        path = os.path.join(self.root, *parts)
        if not os.path.isdir(path):
            os.makedirs(path)
            # Every folder on the way belongs to the session's user.
            here = path
            while here != self.root:
                os.chown(here, self.uid, self.gid)
                here = os.path.dirname(here)
        return path

    def log(self, name):
        """A log file of the session's, closed at the end."""
        f = open(os.path.join(self.root, name), "wb")
        self.logs.append(f)
        return f

    # --- processes ------------------------------------------------------------------------------

    def as_user(self):
        if os.geteuid() != 0 or self.uid == 0:
            return {}
        return {"user": self.uid, "group": self.gid, "extra_groups": []}

    def start(self, args, env=None, **kwargs):
        """Starts a program as the session's user without waiting for it; returns its Popen."""
        kwargs.setdefault("stdin", subprocess.DEVNULL)
        kwargs.setdefault("stdout", subprocess.DEVNULL)
        kwargs.setdefault("stderr", subprocess.DEVNULL)
        process = subprocess.Popen(args, env=env or self.env, start_new_session=True,
                                   cwd=self.root, **self.as_user(), **kwargs)
        self.processes.append(process)
        return process

    def start_server(self, args, env=None, **kwargs):
        """start() for one of the session's own servers, which is ended last."""
        process = self.start(args, env, **kwargs)
        self.servers.append(process)
        return process

    def run(self, *args, timeout=WAIT_SECONDS):
        return subprocess.run(list(args), env=self.env, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=timeout, cwd=self.root,
                              **self.as_user())

    def end_processes(self, processes):
        end_process_groups(processes)

    # --- input ----------------------------------------------------------------------------------

    def start_input(self, width, height):
        """qp_wlinput for the whole session, the pointer in the middle of a width x height
        output."""
        self.input = self.start([WLINPUT], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                stderr=None)
        line = self.input.stdout.readline().decode().strip()
        if line != "ready":
            raise RuntimeError(f"qp_wlinput did not start: {line!r}")
        self.move_pointer(width // 2, height // 2)

    def command(self, line):
        """Sends one command to qp_wlinput and returns its answer once the compositor has
        handled it."""
        self.input.stdin.write((line + "\n").encode())
        self.input.stdin.flush()
        answer = self.input.stdout.readline().decode().strip()
        if not answer.startswith("ok"):
            raise RuntimeError(f"qp_wlinput: {line!r} -> {answer!r}")
        return answer

    def keys(self, *chords):
        for chord in chords:
            self.command("key " + chord)

    def keys_down(self):
        """The evdev codes the rig's keyboard holds down."""
        return self.command("keysdown").split()[1:]

    # --- the application in front ---------------------------------------------------------------

    def start_keylog_window(self, log_path, env=None, program=KEYLOG):
        """qp_keylog (or a copy of it at `program`) on GTK's Wayland backend, once it has the
        keyboard focus; returns its Popen."""
        env = dict(env or self.env)
        env["GDK_BACKEND"] = "wayland"
        process = self.start([program, log_path], env=env)
        wait_until(lambda: any(e["event"] == "focus-in" for e in read_events(log_path)),
                   WAIT_SECONDS, what="the key log window focused")
        return process

    def probe_env(self, probe_log, env=None):
        env = dict(env or self.env)
        env["GTK_MODULES"] = PROBE_MODULE
        env["QP_PROBE_LOG"] = probe_log
        return env

    # --- the end --------------------------------------------------------------------------------

    def close(self):
        self.end_processes([p for p in self.processes if p not in self.servers])
        for server in reversed(self.servers):
            self.end_processes([server])
        for f in self.logs:
            f.close()
        shutil.rmtree(self.root, ignore_errors=True)
