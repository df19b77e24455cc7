#!/usr/bin/env python3
"""Wine and a virtual X display for the Windows tests.

One module, three users:
  - CTest runs every Windows test program through `winehost.py --state DIR exec PROG ARGS`,
    which shares one prefix and one display for the whole test run (`start` and `stop` are
    the setup and cleanup fixtures);
  - each end-to-end scenario file opens its own `WineSession`: a fresh display and a copy of
    the shared prefix, so that scenarios running side by side never see each other's windows
    or keys;
  - scripts/run.sh uses a `WineSession` to show the program on a virtual display.

Only the standard library is used.
"""
import argparse
import contextlib
import fcntl
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

SCREEN = "1280x1024x24"
BASE_ENV = {
    "WINEDEBUG": "-all",
    # No Mono or Gecko installer dialogs, no desktop menu entries.
    "WINEDLLOVERRIDES": "mscoree,mshtml=;winemenubuilder.exe=d",
    # A UTF-8 locale: under LANG=C Wine's VkKeyScanExW answers with the key of a look-alike
    # character (e with acute -> plain e), so wrong characters would be typed without an error.
    "LANG": "C.UTF-8",
    "LC_ALL": "C.UTF-8",
}
# Registry settings every test prefix gets:
#  - a crash ends the program instead of opening a dialog that would hang the test;
#  - .txt files open in notepad through the shell, as on Windows.
PREFIX_REGISTRY = [
    ["HKCU\\Software\\Wine\\WineDbg", "/v", "ShowCrashDialog", "/t", "REG_DWORD", "/d", "0"],
    ["HKCR\\.txt", "/ve", "/d", "txtfile"],
    ["HKCR\\txtfile\\shell\\open\\command", "/ve", "/d", 'notepad.exe "%1"'],
]
PREFIX_STAMP = "quickpick-prefix-ready"


def log(message):
    print(f"[winehost] {message}", file=sys.stderr, flush=True)


def wine_env(prefix, display):
    env = dict(os.environ)
    env.update(BASE_ENV)
    env["WINEPREFIX"] = prefix
    if display is not None:
        env["DISPLAY"] = f":{display}"
    return env


def run_quiet(args, env, timeout=180):
    return subprocess.run(args, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL, timeout=timeout).returncode


def create_prefix(prefix):
    """Makes a new Wine prefix at `prefix` set up for testing (takes 15-20 s)."""
    log(f"creating the Wine prefix {prefix}")
    os.makedirs(prefix, exist_ok=True)
    env = wine_env(prefix, None)
    env.pop("DISPLAY", None)
    run_quiet(["wineboot", "-i"], env, timeout=300)
    for key in PREFIX_REGISTRY:
        for view in ("/reg:32", "/reg:64"):
            run_quiet(["wine", "reg", "add", key[0], *key[1:], "/f", view], env)
    run_quiet(["wineserver", "-w"], env)
    with open(os.path.join(prefix, PREFIX_STAMP), "w") as stamp:
        stamp.write("ok\n")


def prefix_ready(prefix):
    return os.path.exists(os.path.join(prefix, PREFIX_STAMP))


def start_display():
    """Starts Xvfb on a free display number; returns (process, number)."""
    read_end, write_end = os.pipe()
    process = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", SCREEN, "-nolisten", "tcp",
         "-noreset"],
        pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL, start_new_session=True)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    if not number:
        process.kill()
        raise RuntimeError("Xvfb did not start")
    return process, int(number)


def pid_alive(pid):
    try:
        os.kill(pid, 0)
        return True
    except OSError:
        return False


def wait_until(predicate, timeout, interval=0.05, what="condition"):
    """Polls `predicate` until it gives a true value and returns that; raises on timeout."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise TimeoutError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


def wait_text(read, expected, timeout, interval=0.05):
    """What read() gives once it equals `expected`, or what it gives when the timeout has
    passed."""
    seen = [None]

    def arrived():
        seen[0] = read()
        return seen[0] == expected

    with contextlib.suppress(TimeoutError):
        wait_until(arrived, timeout, interval, what="the text")
    return seen[0]


def screenshot(env, path):
    """The X display of `env` as a picture at `path`."""
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    subprocess.run(["import", "-window", "root", path], env=env, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
    return path


def stop_display(xvfb):
    """Ends an Xvfb that start_display started."""
    with contextlib.suppress(OSError):
        os.killpg(xvfb.pid, signal.SIGTERM)
    with contextlib.suppress(Exception):
        xvfb.wait(timeout=10)


# --- the shared prefix and display of one CTest run ---------------------------------------------

@contextlib.contextmanager
def state_lock(state):
    os.makedirs(state, exist_ok=True)
    with open(os.path.join(state, "lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        yield


def shared_start(state):
    """Makes sure the shared prefix exists and the shared display runs; returns the display."""
    prefix = os.path.join(state, "prefix")
    info_path = os.path.join(state, "display.json")
    with state_lock(state):
        if not prefix_ready(prefix):
            shutil.rmtree(prefix, ignore_errors=True)
            create_prefix(prefix)
        if os.path.exists(info_path):
            with open(info_path) as f:
                info = json.load(f)
            if pid_alive(info["pid"]):
                return info["display"]
        process, number = start_display()
        with open(info_path, "w") as f:
            json.dump({"pid": process.pid, "display": number}, f)
        # A persistent wineserver makes every later start of a test program quick.
        env = wine_env(prefix, number)
        run_quiet(["wineserver", "-p"], env)
        # The first Wine program of a session starts Wine's background services, which stay as
        # long as the server; started here, they do not hold on to a test program's output.
        run_quiet(["wine", "wineboot"], env)
        return number


def shared_stop(state):
    prefix = os.path.join(state, "prefix")
    info_path = os.path.join(state, "display.json")
    with state_lock(state):
        if os.path.isdir(prefix):
            run_quiet(["wineserver", "-k"], wine_env(prefix, None))
        if os.path.exists(info_path):
            with open(info_path) as f:
                info = json.load(f)
            with contextlib.suppress(OSError):
                os.killpg(info["pid"], signal.SIGTERM)
            os.remove(info_path)


def shared_exec(state, argv):
    """Runs a Windows program to its end and passes its output and exit code on.

    Wine may start background processes (its desktop, for one) from the program, and they
    inherit its output pipes; so the output goes through pipes of this process, which stops
    reading once the program has ended, and the caller never waits for those processes."""
    display = shared_start(state)
    env = wine_env(os.path.join(state, "prefix"), display)
    process = subprocess.Popen(["wine", *argv], env=env, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE)
    copiers = [threading.Thread(target=copy_stream, args=(source, target), daemon=True)
               for source, target in ((process.stdout, sys.stdout.buffer),
                                      (process.stderr, sys.stderr.buffer))]
    for copier in copiers:
        copier.start()
    code = process.wait()
    for copier in copiers:
        copier.join(timeout=2)
    sys.stdout.flush()
    sys.stderr.flush()
    os._exit(code)


def copy_stream(source, target):
    while True:
        chunk = source.read1(65536)
        if not chunk:
            return
        target.write(chunk)
        target.flush()


# --- a session of its own, for end-to-end scenarios and demonstrations ------------------------

class WineSession:
    """A virtual display and a Wine prefix of its own; close() ends everything it started."""

    def __init__(self, template_state=None, keep_dir=None, display=None):
        # A folder of its own is removed again by close(); a kept one is reused next time.
        self.temporary = keep_dir is None
        self.root = os.path.abspath(keep_dir or tempfile.mkdtemp(prefix="quickpick-wine-"))
        os.makedirs(self.root, exist_ok=True)
        self.prefix = os.path.join(self.root, "prefix")
        self.processes = []
        template = os.path.join(template_state, "prefix") if template_state else None
        if template:
            with state_lock(template_state):
                if not prefix_ready(template):
                    shutil.rmtree(template, ignore_errors=True)
                    create_prefix(template)
        if not prefix_ready(self.prefix):
            shutil.rmtree(self.prefix, ignore_errors=True)
            if template:
                subprocess.run(["cp", "-a", template, self.prefix], check=True)
            else:
                create_prefix(self.prefix)
        # An existing display (a desktop's own) is used as it is; otherwise Xvfb is started.
        if display is None:
            self.xvfb, self.display = start_display()
        else:
            self.xvfb, self.display = None, display
        self.env = wine_env(self.prefix, self.display)
        run_quiet(["wineserver", "-p"], self.env)
        run_quiet(["wine", "wineboot"], self.env)

    def windows_path(self, linux_path):
        """Wine maps the Linux root to drive Z:."""
        return "Z:" + os.path.abspath(linux_path).replace("/", "\\")

    def start(self, program, *args, cwd=None, dll_overrides=None):
        """Starts a Windows program without waiting for it; returns its Popen. `dll_overrides`
        ("winmm=n,b") is added to the session's WINEDLLOVERRIDES for this program alone."""
        env = self.env
        if dll_overrides:
            env = dict(env, WINEDLLOVERRIDES=env["WINEDLLOVERRIDES"] + ";" + dll_overrides)
        process = subprocess.Popen(["wine", program, *args], env=env, cwd=cwd,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                   stderr=subprocess.DEVNULL)
        self.processes.append(process)
        return process

    def run(self, program, *args, timeout=60, cwd=None):
        """Runs a Windows program to its end; returns (exit code, standard output as bytes)."""
        done = subprocess.run(["wine", program, *args], env=self.env, cwd=cwd,
                              stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, timeout=timeout)
        return done.returncode, done.stdout

    def x(self, *args):
        """Runs an X client (xdotool, import, ...) on this session's display."""
        return subprocess.run(list(args), env=self.env, stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                              timeout=30).stdout.decode(errors="replace")

    def screenshot(self, path):
        return screenshot(self.env, path)

    def close(self):
        for process in self.processes:
            if process.poll() is None:
                process.kill()
        run_quiet(["wineserver", "-k"], self.env, timeout=60)
        for process in self.processes:
            with contextlib.suppress(Exception):
                process.wait(timeout=10)
        if self.xvfb is not None:
            stop_display(self.xvfb)
        if self.temporary:
            shutil.rmtree(self.root, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--state", required=True, type=os.path.abspath,
                        help="folder of the shared prefix and display")
    sub = parser.add_subparsers(dest="command", required=True)
    sub.add_parser("start")
    sub.add_parser("stop")
    run = sub.add_parser("exec")
    run.add_argument("argv", nargs=argparse.REMAINDER)
    options = parser.parse_args()
    if options.command == "start":
        shared_start(options.state)
        return 0
    if options.command == "stop":
        shared_stop(options.state)
        return 0
    return shared_exec(options.state, options.argv)


if __name__ == "__main__":
    sys.exit(main())
