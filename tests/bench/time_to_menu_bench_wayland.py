#!/usr/bin/env python3
"""Time to menu on Wayland: from the start of the process to the first frame of its menu, for
build/linux/bin/quickpick with a one-line default.pop against qp_menu_floor_overlay, which
only initialises GTK 3, maps a layer-shell overlay, waits for the pointer to enter it and shows
one item there, the way any such program must. A benchmark run by hand, not a test
(README.md, "On Linux (Wayland)"):

    python3 tests/bench/time_to_menu_bench_wayland.py [ROUNDS] [--lines N] [--program PATH]

It runs under a headless sway of its own (tests/wayland/swaysession.py) with foot in front and
the pointer at one place. Each round starts both programs once, in an order that turns from
round to round (A B, then B A), each with the GTK probe loaded (the same module in both), which
notes the CLOCK_MONOTONIC time at which the menu's first frame was committed; the time counts
from just before the process is started. Then Escape is pressed until the process has ended.
A first round warms the caches and is not counted. It prints the medians and the median of the
per-round ratios program / floor.
"""
import itertools
import os
import subprocess
import sys
import time

from paired_rounds import menu_bench_options, paired_rounds, print_paired, write_menu_lines

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "wayland"))
import swaysession  # noqa: E402


def time_one(session, program, folder, number):
    probe_log = os.path.join(folder, f"run-{number}.probe")
    env = session.probe_env(probe_log)
    start = time.monotonic()
    process = session.start([program], env=env)
    menu = swaysession.wait_probe(probe_log, lambda w: w["kind"] == "menu", 30,
                                  what=f"the menu of {program}")
    if "painted_ms" not in menu:
        raise RuntimeError(f"{program}: the probe saw no frame of its menu")
    while True:
        session.keys("Escape")
        try:
            process.wait(timeout=0.2)
            break
        except subprocess.TimeoutExpired:
            pass
    return menu["painted_ms"] - start * 1000


def main():
    options = menu_bench_options(__doc__.splitlines()[0],
                                 os.path.join(swaysession.BIN, "bin", "quickpick"))
    floor = os.path.join(swaysession.BIN, "qp_menu_floor_overlay")
    session = swaysession.SwaySession("ttm")
    try:
        write_menu_lines(session.folder("config", "quickpick"), options.lines)
        folder = session.folder("runs")
        session.start_foot(os.path.join(folder, "front.txt"))
        session.move_pointer(300, 200)
        programs = [("floor", floor), ("measured", options.program)]
        runs = itertools.count(1)
        times = paired_rounds(programs, options.rounds,
                              lambda p: time_one(session, p, folder, next(runs)))
        print(f"rounds: {options.rounds} (after one warm-up), default.pop: {options.lines} "
              f"line(s), measured: {options.program}")
        print_paired(times, "measured")
    finally:
        session.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
