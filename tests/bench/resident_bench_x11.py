#!/usr/bin/env python3
"""A resident Quickpick on X11: the time from the start of the quickpick command to its popup
menu mapped, with a resident running (the command hands its start over) and without one (the
command becomes the whole program), against qp_menu_floor and dmenu; then the resident's
memory over many menus shown and dismissed. A benchmark run by hand, not a test (README.md,
"Benchmarks on Linux"):

    python3 tests/bench/resident_bench_x11.py [ROUNDS] [--menus N] [--first FIRST]

It runs on a virtual display of its own (Xvfb, openbox) with the key log window in front, the
pointer at one place and a one-line default.pop. The resident is started once and stays up;
"alone" is the same command with a runtime folder where no resident listens. Each round times
every program once, in an order that turns from round to round; `qp_xtool time-menu` takes
the time from its start to the MapNotify of its popup menu window (dmenu: of its bar,
`time-window`), then presses Escape until it has ended and no menu is left. A first round
warms the caches and is not counted. Before that, a resident is started FIRST times (5
unless told) and timed at its first menu, then ended. Then `qp_xtool repeat-menu` shows and dismisses N menus
through the resident (10,000 unless told), each start once the run before has ended, and the
resident's resident set size (VmRSS) is read after the first and after every tenth of them.
"""
import argparse
import os
import shutil
import socket
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "x11"))
import xsession  # noqa: E402
from xsession import WAIT_SECONDS, wait_until  # noqa: E402

QUICKPICK = os.path.join(xsession.BIN, "bin", "quickpick")
FLOOR = os.path.join(xsession.BIN, "qp_menu_floor")


def time_one(session, command, env, stdin_path):
    kind = "time-window" if os.path.basename(command[0]) == "dmenu" else "time-menu"
    with open(stdin_path) as stdin:
        out = subprocess.run([xsession.XTOOL, kind, "30000", *command], env=env, stdin=stdin,
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                             timeout=60).stdout.decode().split()
    if not out or out[0] == "timeout":
        raise RuntimeError(f"{command[0]}: no menu within 30 s")
    session.wait_no_popup_menu()
    return float(out[0])


def resident_rss_kb(process):
    with open(f"/proc/{process.pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise RuntimeError("no VmRSS")


def start_resident(session):
    process = session.start([QUICKPICK, "--resident"])
    path = os.path.join(session.runtime, f"quickpick-{session.display}.socket")

    def listens():
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as probe:
            try:
                probe.connect(path)
                return True
            except OSError:
                return False

    wait_until(listens, WAIT_SECONDS, interval=0.02, what="the resident listening")
    return process


def timing(session, rounds, stdin_path):
    alone_env = dict(session.env, XDG_RUNTIME_DIR=session.folder("runtime-alone"))
    os.chmod(alone_env["XDG_RUNTIME_DIR"], 0o700)
    programs = [("floor", [FLOOR], session.env), ("alone", [QUICKPICK], alone_env),
                ("resident", [QUICKPICK], session.env)]
    if shutil.which("dmenu"):
        programs.append(("dmenu", ["dmenu"], session.env))
    times = {name: [] for name, _, _ in programs}
    for round_number in range(rounds + 1):
        turn = round_number % len(programs)
        for name, command, env in programs[turn:] + programs[:turn]:
            measured = time_one(session, command, env, stdin_path)
            if round_number > 0:
                times[name].append(measured)
    print(f"rounds: {rounds} (after one warm-up), default.pop: 1 line")
    for name, values in times.items():
        print(f"{name:10} median {statistics.median(values):8.2f} ms   "
              f"min {min(values):8.2f}   max {max(values):8.2f}")
    for name in ("alone", "resident", "dmenu"):
        if name in times:
            ratios = [a / f for a, f in zip(times[name], times["floor"])]
            print(f"ratio {name}/floor: median {statistics.median(ratios):.3f}   "
                  f"min {min(ratios):.3f}   max {max(ratios):.3f}")


def first_menus(session, starts, stdin_path):
    """The first menu after the resident's start, `starts` times: each time a fresh resident,
    one menu through it, and the resident ended again."""
    times = []
    for _ in range(starts):
        resident = start_resident(session)
        times.append(time_one(session, [QUICKPICK], session.env, stdin_path))
        session.end_processes([resident])
        session.processes.remove(resident)
    print(f"first menu after the resident's start ({starts} starts): median "
          f"{statistics.median(times):.2f} ms   min {min(times):.2f}   max {max(times):.2f}",
          flush=True)


def memory(session, resident, menus):
    steps = 10
    lock = os.path.join(session.runtime, f"quickpick-{session.display}.lock")
    subprocess.run([xsession.XTOOL, "repeat-menu", "1", "30000", lock, QUICKPICK],
                   env=session.env, stdout=subprocess.DEVNULL, check=True, timeout=60)
    first = resident_rss_kb(resident)
    print(f"resident VmRSS after menu 1: {first} kB", flush=True)
    shown = 1
    for step in range(1, steps + 1):
        count = menus * step // steps - shown
        begun = time.monotonic()
        out = subprocess.run([xsession.XTOOL, "repeat-menu", str(count), "30000", lock,
                              QUICKPICK], env=session.env, stdout=subprocess.PIPE, check=True,
                             timeout=60 + count).stdout.decode().split()
        shown += count
        rss = resident_rss_kb(resident)
        times = [float(v) for v in out]
        print(f"resident VmRSS after menu {shown}: {rss} kB ({rss - first:+d} kB); these "
              f"{count} in {time.monotonic() - begun:.1f} s, time to menu median "
              f"{statistics.median(times):.2f} ms, max {max(times):.2f} ms", flush=True)
    session.wait_no_popup_menu()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("rounds", type=int, nargs="?", default=21,
                        help="paired rounds of the timing (0: none)")
    parser.add_argument("--menus", type=int, default=10000,
                        help="menus shown and dismissed for the memory figures (0: none)")
    parser.add_argument("--first", type=int, default=5,
                        help="resident starts, each timed at its first menu (0: none)")
    options = parser.parse_args()
    session = xsession.XSession("resident-bench")
    try:
        with open(os.path.join(session.folder("config", "quickpick"), "default.pop"), "w") as f:
            f.write("Item 0=text 0\n")
        stdin_path = os.path.join(session.root, "dmenu-items")
        with open(stdin_path, "w") as f:
            f.write("Item 0\n")
        session.start_keylog(os.path.join(session.root, "front.log"))
        session.move_pointer(300, 200)
        if options.first > 0:
            first_menus(session, options.first, stdin_path)
        resident = start_resident(session)
        if options.rounds > 0:
            timing(session, options.rounds, stdin_path)
        if options.menus > 0:
            memory(session, resident, options.menus)
        if resident.poll() is not None:
            raise RuntimeError(f"the resident ended ({resident.returncode})")
    finally:
        session.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
