#!/usr/bin/env python3
"""Time to menu on X11: from the start of the process to its popup menu mapped on the screen,
for build/linux/bin/quickpick with a one-line default.pop against qp_menu_floor, which only
initialises GTK 3 and shows one item at the pointer the way any such program must. A
benchmark run by hand, not a test (README.md, "Benchmarks on Linux"):

    python3 tests/bench/time_to_menu_bench_x11.py [ROUNDS] [--lines N] [--program PATH]

It runs on a virtual display of its own (Xvfb, openbox) with the key log window in front and
the pointer at one place. Each round starts both programs once, in an order that turns from
round to round (A B, then B A); `qp_xtool time-menu` starts each, takes the time from its
start to the MapNotify of its popup menu window on the root window, then presses Escape
until it has ended. A first round warms the caches and is not counted. It prints the medians
and the median of the per-round ratios quickpick / floor.
"""
import os
import sys

from paired_rounds import menu_bench_options, paired_rounds, print_paired, write_menu_lines

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "x11"))
import xsession  # noqa: E402


def time_one(session, program):
    out = session.x(xsession.XTOOL, "time-menu", "30000", program, timeout=60).split()
    if not out or out[0] == "timeout":
        raise RuntimeError(f"{program}: no menu within 30 s")
    session.wait_no_popup_menu()
    return float(out[0])


def main():
    options = menu_bench_options(__doc__.splitlines()[0],
                                 os.path.join(xsession.BIN, "bin", "quickpick"))
    quickpick = options.program
    floor = os.path.join(xsession.BIN, "qp_menu_floor")
    session = xsession.XSession("ttm")
    try:
        write_menu_lines(session.folder("config", "quickpick"), options.lines)
        session.start_keylog(os.path.join(session.root, "front.log"))
        session.move_pointer(300, 200)
        programs = [("floor", floor), ("quickpick", quickpick)]
        times = paired_rounds(programs, options.rounds, lambda p: time_one(session, p))
        print(f"rounds: {options.rounds} (after one warm-up), default.pop: {options.lines} "
              f"line(s)")
        print_paired(times, "quickpick")
    finally:
        session.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
