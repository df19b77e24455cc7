"""What the typing benchmarks share (typing_bench_x11.py, _wayland.py): their options, the
menu entry of the mixed text, the figures of one round read from the key log window, and the
summary over rounds."""
import argparse
import difflib
import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "x11"))
from mixed_text import IN_KEYMAP, mixed_text  # noqa: E402
from xsession import read_events, read_text  # noqa: E402


def typing_options(description, peer):
    """The options ROUNDS and --only quickpick|PEER; returns (options, the tools in order)."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("rounds", type=int, nargs="?", default=5)
    parser.add_argument("--only", choices=("quickpick", peer))
    options = parser.parse_args()
    return options, [options.only] if options.only else ["quickpick", peer]


def write_mixed_entry(session):
    """default.pop with one entry, &Mixed, that types the mixed text; returns the text."""
    text = mixed_text()
    with open(os.path.join(session.folder("config", "quickpick"), "default.pop"), "w",
              encoding="utf-8") as f:
        f.write(f"&Mixed={text}\n")
    return text


def typed_figures(text, log, sentinel="Pause"):
    """What the key log window at `log` got of `text`, once the sentinel key has come: whether
    it is exact, the characters lost or wrong, and the span in seconds from the first to the
    last key event before the sentinel."""
    events = [e for e in read_events(log) if e["event"] in ("press", "release")]
    typed = [e for e in events if e["name"] != sentinel]
    span = (typed[-1]["ms"] - typed[0]["ms"]) / 1000 if len(typed) > 1 else float("nan")
    got = read_text(log + ".text")
    matcher = difflib.SequenceMatcher(None, text, got, autojunk=False)
    wrong = len(text) - sum(block.size for block in matcher.get_matching_blocks())
    return {"exact": got == text, "wrong": wrong, "span": span}


def print_typing(text, rounds, results, more=lambda figures: ""):
    """Per tool: rounds exact, the median of characters lost or wrong, of the span, the
    characters per second over it and the whole run ("wall"), then what `more` says of the
    tool's rounds."""
    outside = sum(c not in IN_KEYMAP for c in text)
    print(f"{len(text)} characters, {outside} of them outside a US keymap; {rounds} rounds")
    for tool, figures in results.items():
        span = statistics.median(r["span"] for r in figures)
        print(f"{tool:10} exact {sum(r['exact'] for r in figures)}/{len(figures)}   "
              f"lost or wrong (median) {statistics.median(r['wrong'] for r in figures):5.0f}   "
              f"span {span * 1000:7.0f} ms   {len(text) / span:8.0f} chars/s   "
              f"run {statistics.median(r['wall'] for r in figures) * 1000:7.0f} ms"
              + more(figures))
