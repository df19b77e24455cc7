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
import argparse
import difflib
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "wayland"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "x11"))
import swaysession  # noqa: E402
from mixed_text import IN_KEYMAP, mixed_text  # noqa: E402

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
    events = [e for e in swaysession.read_events(log) if e["event"] in ("press", "release")]
    typed = [e for e in events if e["name"] != "Pause"]
    span = (typed[-1]["ms"] - typed[0]["ms"]) / 1000 if len(typed) > 1 else float("nan")
    got = swaysession.read_text(log + ".text")
    matcher = difflib.SequenceMatcher(None, text, got, autojunk=False)
    wrong = len(text) - sum(block.size for block in matcher.get_matching_blocks())
    return {"exact": got == text, "wrong": wrong, "span": span, "wall": wall}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("rounds", type=int, nargs="?", default=5)
    parser.add_argument("--only", choices=("quickpick", "wtype"))
    options = parser.parse_args()
    text = mixed_text()
    tools = [options.only] if options.only else ["quickpick", "wtype"]
    session = swaysession.SwaySession("typing")
    try:
        with open(os.path.join(session.folder("config", "quickpick"), "default.pop"), "w",
                  encoding="utf-8") as f:
            f.write(f"&Mixed={text}\n")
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
        outside = sum(c not in IN_KEYMAP for c in text)
        print(f"{len(text)} characters, {outside} of them outside a US keymap; "
              f"{options.rounds} rounds")
        for tool, rounds in results.items():
            span = statistics.median(r["span"] for r in rounds)
            print(f"{tool:10} exact {sum(r['exact'] for r in rounds)}/{len(rounds)}   "
                  f"lost or wrong (median) {statistics.median(r['wrong'] for r in rounds):5.0f}   "
                  f"span {span * 1000:7.0f} ms   {len(text) / span:8.0f} chars/s   "
                  f"run {statistics.median(r['wall'] for r in rounds) * 1000:7.0f} ms")
    finally:
        session.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
