"""Paired rounds of the time-to-menu benchmarks (time_to_menu_bench_x11.py, _wayland.py): each
round times every program once, in an order that turns from round to round (A B, then B A),
after one warm-up round that is not counted; then the medians and the median of the per-round
ratios of the measured program to the floor. Single rounds scatter widely on a loaded machine,
so only the median of many paired rounds means anything."""
import statistics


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
