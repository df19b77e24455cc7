#!/usr/bin/env python3
"""Typing on X11: build/linux/quickpick against `xdotool type --delay 0`, both typing the same
2,000-character text (a fifth of it characters a US keymap has no key for) into the key log
window. A benchmark run by hand, not a test (README.md, "Benchmarks on Linux"):

    python3 tests/bench/typing_bench_x11.py [ROUNDS] [--only quickpick|xdotool]

Each round gives each tool a fresh key log window in front, in an order that turns from
round to round. quickpick is started, its menu waited for (through the GTK probe) and the
entry picked; xdotool is started with the text. Once the tool has ended, a sentinel key
(Pause) is pressed with xdotool; its arrival in the log says every earlier key has arrived.
Then the window's text is compared with the text typed, and the keymap with the one before.
Per tool it prints: rounds whose text came out exact, characters lost or wrong (the median
over rounds), the span from the first to the last key event the window got, the characters
per second over that span, the tool's whole run (for quickpick from the pick to its exit,
which includes giving the window back and the wait until it can take keys), and how long the
desktop then took to put the next round's window in front (each keymap change makes every
client, the window manager too, read the keymap again).
"""
import os
import statistics
import subprocess
import sys
import time

from typing_rounds import print_typing, typed_figures, typing_options, write_mixed_entry

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "x11"))
import xsession  # noqa: E402

QUICKPICK = os.path.join(xsession.BIN, "bin", "quickpick")
# The longest wait for the desktop to answer again after a tool has typed.
SETTLE_SECONDS = 300


def quickpick_types(session, probe_log):
    process = session.start([QUICKPICK], env=session.probe_env(probe_log))
    xsession.wait_probe(probe_log, lambda w: w["kind"] == "menu" and w["grabbed"],
                        what="quickpick's menu")
    start = time.monotonic()
    session.keys("m")
    process.wait(timeout=120)
    return time.monotonic() - start


def xdotool_types(session, text):
    start = time.monotonic()
    subprocess.run(["xdotool", "type", "--delay", "0", text], env=session.env,
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=300)
    return time.monotonic() - start


def one_round(session, tool, text, number, window, log):
    """Types `text` with `tool` into the key log window `window` (logging to `log`); returns
    the round's figures and the next round's window and log."""
    keymap = session.keymap()
    if tool == "quickpick":
        wall = quickpick_types(session, log + ".probe")
    else:
        wall = xdotool_types(session, text)
    session.wait_active(window, SETTLE_SECONDS)
    session.keys("Pause")
    xsession.wait_until(lambda: any(e.get("name") == "Pause" for e in xsession.read_events(log)),
                        SETTLE_SECONDS, what="the sentinel key")
    figures = typed_figures(text, log)
    keymap_kept = session.keymap() == keymap
    # How long the desktop takes to put a new window in front after the tool: every keymap
    # change makes each client (the window manager too) read the keymap again.
    session.end_processes([p for p in session.processes if p.args[0] == xsession.KEYLOG])
    start = time.monotonic()
    next_log = os.path.join(session.root, f"round-{number + 1}.log")
    next_window = session.start_keylog(next_log, timeout=SETTLE_SECONDS)
    settle = time.monotonic() - start
    figures.update({"wall": wall, "keymap_kept": keymap_kept, "settle": settle})
    return figures, next_window, next_log


def main():
    options, tools = typing_options(__doc__.splitlines()[0], "xdotool")
    session = xsession.XSession("typing")
    try:
        text = write_mixed_entry(session)
        session.move_pointer(300, 200)
        results = {tool: [] for tool in tools}
        log = os.path.join(session.root, "round-0.log")
        window = session.start_keylog(log)
        number = 0
        for turn in range(options.rounds):
            order = tools if turn % 2 == 0 else tools[::-1]
            for tool in order:
                figures, window, log = one_round(session, tool, text, number, window, log)
                results[tool].append(figures)
                number += 1
        print_typing(text, options.rounds, results, lambda rounds: (
            f"   keymap kept {sum(r['keymap_kept'] for r in rounds)}/{len(rounds)}   "
            f"next window in front after "
            f"{statistics.median(r['settle'] for r in rounds) * 1000:7.0f} ms"))
    finally:
        session.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
