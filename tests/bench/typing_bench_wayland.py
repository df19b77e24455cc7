#!/usr/bin/env python3
"""Typing on Wayland: build/linux/bin/quickpick against `wtype`, both typing the same
2,000-character text (a fifth of it characters a US keymap has no key for) into the key log
window on GTK's Wayland backend, under a headless sway of its own
(tests/wayland/swaysession.py). A benchmark run by hand, not a test (README.md, "On Linux
(Wayland)"):

    python3 tests/bench/typing_bench_wayland.py [ROUNDS] [--only quickpick|wtype]

Each round gives each tool a fresh key log window in front, in an order that turns from round
to round. quickpick is started, its menu waited for (through the GTK probe) and the entry
picked; wtype is started with the text. Once the tool has ended, a sentinel key (Pause) is
pressed on the rig's keyboard; its arrival in the log says every earlier key has arrived. Then
the window's text is compared with the text typed. Per tool it prints: rounds whose text came
out exact, characters lost or wrong (the median over rounds), the span from the first to the
last key event the window got, the characters per second over that span, and the tool's whole
run (for quickpick from the pick to its exit, which includes the overlay going and the window
in front taking the keyboard back).
"""
import os
import sys
import time

from typing_rounds import print_typing, typed_figures, typing_options, write_mixed_entry

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "wayland"))
import swaysession  # noqa: E402

QUICKPICK = os.path.join(swaysession.BIN, "bin", "quickpick")
RUN_SECONDS = 120


def quickpick_types(session, probe_log):
    process = session.start([QUICKPICK], env=session.probe_env(probe_log))
    swaysession.wait_probe(probe_log, lambda w: w["kind"] == "menu", what="quickpick's menu")
    start = time.monotonic()
    session.keys("m")
    process.wait(timeout=RUN_SECONDS)
    return time.monotonic() - start


def wtype_types(session, text):
    start = time.monotonic()
    session.run("wtype", text, timeout=RUN_SECONDS)
    return time.monotonic() - start


def one_round(session, tool, text, log):
    """Types `text` with `tool` into the key log window in front (logging to `log`); returns
    the round's figures."""
    wall = quickpick_types(session, log + ".probe") if tool == "quickpick" else \
        wtype_types(session, text)
    session.keys("Pause")
    swaysession.wait_until(
        lambda: any(e.get("name") == "Pause" for e in swaysession.read_events(log)),
        RUN_SECONDS, what=f"the sentinel key after {tool}")
    return dict(typed_figures(text, log), wall=wall)


def main():
    options, tools = typing_options(__doc__.splitlines()[0], "wtype")
    session = swaysession.SwaySession("typing")
    try:
        text = write_mixed_entry(session)
        folder = session.folder("runs")
        session.move_pointer(300, 200)
        results = {tool: [] for tool in tools}
        number = 0
        for turn in range(options.rounds):
            order = tools if turn % 2 == 0 else tools[::-1]
            for tool in order:
                number += 1
                log = os.path.join(folder, f"round-{number}.log")
                window, _ = session.start_keylog(log)
                results[tool].append(one_round(session, tool, text, log))
                session.end_processes([window])
        print_typing(text, options.rounds, results)
    finally:
        session.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
