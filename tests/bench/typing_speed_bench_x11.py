#!/usr/bin/env python3
"""Typing speed on X11: quickpick against a plain XTest floor (qp_xtest_floor,
tests/bench/xtest_floor_x11.c), `xdotool type --delay 0` and `xte`, in paired rounds whose
order turns from round to round. A benchmark run by hand, not a test (README.md, "On Linux
(X11)"):

    python3 tests/bench/typing_speed_bench_x11.py [ROUNDS] [--mixed-rounds N] [--only PART]

PART is one of `ascii` (2,000 ASCII characters into xterm, all four tools), `mixed` (the
2,000-character mixed text of tests/x11/mixed_text.py into xterm and into mousepad, quickpick
and xdotool) and `growth` (200, 2,000 and 20,000 ASCII characters into xterm, quickpick and
the floor); all three by default.

Each round types into a fresh window in front. Every key press and release of the round is
timed by the X server itself (`qp_xtool key-times`, XInput 2 raw events), so the figures do
not depend on when this script gets to look:
  - span: from the first to the last key event of the typing;
  - pick to last: for quickpick, from the press of the access key that picks the entry to
    the last key event of the typing (the wait before typing and the keymap read included);
  - exact: the window's text is the text typed, and the keymap is as before; wrong: the
    characters of the text lost or wrong (those outside the longest matching blocks).
A sentinel key (Pause), pressed once the tool has ended and the text has arrived (or stopped
arriving), ends the timing. Each round starts once the window manager is idle again.
"""
import argparse
import difflib
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "x11"))
import xsession  # noqa: E402
from mixed_text import mixed_text  # noqa: E402

QUICKPICK = os.path.join(xsession.BIN, "bin", "quickpick")
FLOOR = os.path.join(xsession.BIN, "qp_xtest_floor")
ACCESS_KEYCODE = 58  # the m key of the entry "&m"
# How long a text that is not complete yet is waited for before it counts as it stands.
ARRIVAL_SECONDS = 10
# The longest wait for the desktop to answer again after a tool has typed (xdotool's keymap
# changes make every client read the keymap again, the window manager too).
SETTLE_SECONDS = 300


def ascii_text(length):
    """`length` characters of a US keyboard, letters, digits, signs and spaces mixed."""
    return mixed_text(length, outside_every=length + 1)


class Round:
    """One tool typing one text into one fresh window."""

    def __init__(self, session, target, text, number):
        self.session = session
        self.target = target
        self.text = text
        self.number = number
        self.folder = session.folder(f"round-{number}")

    def open_window(self):
        if self.target == "xterm":
            self.out = os.path.join(self.folder, "typed")
            self.window = self.session.start_xterm(self.out, timeout=SETTLE_SECONDS)
            self.read = lambda: xsession.read_text(self.out)
        else:
            log = os.path.join(self.folder, "mousepad.probe")
            self.window = self.session.start_mousepad(log, timeout=SETTLE_SECONDS)
            self.read = lambda: xsession.read_text(log + ".text")

    def run(self, tool):
        self.open_window()
        keymap = self.session.keymap()
        timer = subprocess.Popen([xsession.XTOOL, "key-times", "Pause", str(SETTLE_SECONDS * 1000)],
                                 env=self.session.env, stdout=subprocess.PIPE, text=True)
        assert timer.stdout.readline().strip() == "ready"
        getattr(self, "type_with_" + tool)()
        got = xsession.wait_text(self.read, self.text, ARRIVAL_SECONDS)
        self.session.wait_active(self.window, SETTLE_SECONDS)
        self.session.keys("Pause")
        lines, _ = timer.communicate(timeout=SETTLE_SECONDS)
        events = [(int(t), kind, int(code)) for t, kind, code in
                  (line.split() for line in lines.splitlines())]
        pick = None
        if tool == "quickpick":
            pick = events[0][0]
            # The access key's own press and release are not typing.
            events.pop(0)
            release = next(i for i, e in enumerate(events)
                           if e[1] == "release" and e[2] == ACCESS_KEYCODE)
            events.pop(release)
        figures = {
            "exact": got == self.text and self.session.keymap() == keymap,
            "wrong": len(self.text) - sum(block.size for block in difflib.SequenceMatcher(
                None, self.text, got, autojunk=False).get_matching_blocks()),
            "span": events[-1][0] - events[0][0] if events else float("nan"),
            "pick": events[-1][0] - pick if pick is not None and events else None,
            "events": len(events),
        }
        self.session.end_processes([p for p in self.session.processes
                                    if p.poll() is None and p is not self.session.wm])
        self.session.processes = [self.session.wm]
        return figures

    def type_with_quickpick(self):
        with open(os.path.join(self.session.folder("config", "quickpick"), "default.pop"), "w",
                  encoding="utf-8") as f:
            f.write(f"&m={self.text}\n")
        probe = os.path.join(self.folder, "quickpick.probe")
        process = self.session.start([QUICKPICK], env=self.session.probe_env(probe))
        xsession.wait_probe(probe, lambda w: w["kind"] == "menu" and w["grabbed"],
                            what="quickpick's menu")
        self.session.keys("m")
        process.wait(timeout=SETTLE_SECONDS)

    def type_with_floor(self):
        path = os.path.join(self.folder, "text")
        with open(path, "w", encoding="utf-8") as f:
            f.write(self.text)
        subprocess.run([FLOOR, path], env=self.session.env, check=True, timeout=SETTLE_SECONDS)

    def type_with_xdotool(self):
        subprocess.run(["xdotool", "type", "--delay", "0", self.text], env=self.session.env,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=SETTLE_SECONDS)

    def type_with_xte(self):
        # xte reads a command of at most 256 bytes and drops the rest: the text goes as one
        # `str` command for every 200 characters.
        commands = ["str " + self.text[i:i + 200] for i in range(0, len(self.text), 200)]
        subprocess.run(["xte", *commands], env=self.session.env,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=SETTLE_SECONDS)


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime and stime


def wait_quiet_window_manager(session):
    """Waits until the window manager has used no processor time for half a second (at most
    SETTLE_SECONDS): after xdotool's thousand keymap changes it reads the keymap for each, for
    minutes, and a round started meanwhile would time the window manager, not the tool."""
    deadline = time.monotonic() + SETTLE_SECONDS
    before = cpu_ticks(session.wm.pid)
    while time.monotonic() < deadline:
        time.sleep(0.5)
        now = cpu_ticks(session.wm.pid)
        if now == before:
            return
        before = now


def paired(session, rounds, tools, target, text, counter):
    """`rounds` rounds of every tool, the order turning; the figures by tool."""
    results = {tool: [] for tool in tools}
    for turn in range(rounds):
        order = tools[turn % len(tools):] + tools[:turn % len(tools)]
        for tool in order:
            counter[0] += 1
            wait_quiet_window_manager(session)
            results[tool].append(Round(session, target, text, counter[0]).run(tool))
    return results


def median(rounds, key):
    values = [r[key] for r in rounds if r[key] is not None]
    return statistics.median(values) if values else None


def report(title, results, floor_span=None):
    print(title)
    for tool, rounds in results.items():
        span = median(rounds, "span")
        pick = median(rounds, "pick")
        spans = [r["span"] for r in rounds]
        line = (f"  {tool:10} exact {sum(r['exact'] for r in rounds)}/{len(rounds)}  "
                f"wrong {median(rounds, 'wrong'):5.0f}  events {median(rounds, 'events'):6.0f}  "
                f"span {span:6.1f} ms ({min(spans)}-{max(spans)})")
        if floor_span:
            line += f"  {span / floor_span:5.2f}x the floor"
        if pick is not None:
            line += f"  pick to last {pick:6.1f} ms"
            if floor_span:
                line += f" (floor span + {pick - floor_span:5.1f} ms)"
        print(line, flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("rounds", type=int, nargs="?", default=11)
    parser.add_argument("--mixed-rounds", type=int, default=3)
    parser.add_argument("--only", choices=("ascii", "mixed", "growth"))
    options = parser.parse_args()
    parts = [options.only] if options.only else ["ascii", "mixed", "growth"]
    session = xsession.XSession("typing-speed")
    counter = [0]
    try:
        session.move_pointer(300, 200)
        if "ascii" in parts:
            results = paired(session, options.rounds, ["floor", "quickpick", "xdotool", "xte"],
                             "xterm", ascii_text(2000), counter)
            report(f"2,000 ASCII characters into xterm, {options.rounds} rounds (medians):",
                   results, median(results["floor"], "span"))
        if "mixed" in parts:
            for target in ("xterm", "mousepad"):
                results = paired(session, options.mixed_rounds, ["quickpick", "xdotool"], target,
                                 mixed_text(), counter)
                report(f"the 2,000-character mixed text into {target}, "
                       f"{options.mixed_rounds} rounds (medians):", results)
        if "growth" in parts:
            for length in (200, 2000, 20000):
                results = paired(session, options.rounds, ["floor", "quickpick"], "xterm",
                                 ascii_text(length), counter)
                report(f"{length:,} ASCII characters into xterm, {options.rounds} rounds "
                       f"(medians):", results, median(results["floor"], "span"))
    finally:
        session.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
