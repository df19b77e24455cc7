"""What the time-to-menu benchmarks share (time_to_menu_bench_x11.py, _wayland.py): their
options and menu file, and their paired rounds: each
round times every program once, in an order that turns from round to round (A B, then B A),
after one warm-up round that is not counted; then the medians and the median of the per-round
ratios of the measured program to the floor. Single rounds scatter widely on a loaded machine,
so only the median of many paired rounds means anything."""
import argparse
import os
import statistics


def menu_bench_options(description, program):
    """The options ROUNDS, --lines N (of quickpick's default.pop) and --program PATH (the
    program timed against the floor, `program` by default, made absolute)."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("rounds", type=int, nargs="?", default=21)
    parser.add_argument("--lines", type=int, default=1,
                        help="lines of quickpick's default.pop (default 1)")
    parser.add_argument("--program", default=program,
                        help="the program timed against the floor (the floor itself shows "
                             "how far apart two equal programs come out)")
    options = parser.parse_args()
    options.program = os.path.abspath(options.program)
    return options


def write_menu_lines(menus, lines):
    """default.pop in the folder `menus` with `lines` entries."""
    with open(os.path.join(menus, "default.pop"), "w") as f:
        f.write("".join(f"Item {i}=text {i}\n" for i in range(lines)))


def paired_rounds(programs, rounds, time_one):
    """Times each (name, program) of `programs` with `time_one(program)` (milliseconds) in
    `rounds` rounds after one warm-up; returns {name: [ms, ...]}."""
    times = {name: [] for name, _ in programs}
    for round_number in range(rounds + 1):
        order = programs if round_number % 2 == 0 else programs[::-1]
        measured = {name: time_one(program) for name, program in order}
        if round_number > 0:
            for name in measured:
                times[name].append(measured[name])
    return times


def print_paired(times, measured, floor="floor"):
    """Prints each program's median, minimum and maximum, and the median (minimum, maximum) of
    the per-round ratios `measured` / `floor`."""
    ratios = [m / f for m, f in zip(times[measured], times[floor])]
    for name in times:
        values = times[name]
        print(f"{name:10} median {statistics.median(values):8.1f} ms   "
              f"min {min(values):8.1f}   max {max(values):8.1f}")
    print(f"ratio {measured}/{floor}: median {statistics.median(ratios):.3f}   "
          f"min {min(ratios):.3f}   max {max(ratios):.3f}")
