#!/usr/bin/env python3
"""Typing on GNOME: build/linux/bin/quickpick typing the mixed text (a fifth of it characters a
US keymap has no key for, each a run of text of its own) into the key log window on GTK's
Wayland backend, under a headless GNOME Shell of its own with Quickpick's extension
(tests/wayland/gnomesession.py). A benchmark run by hand, not a test (README.md, "GNOME
(Wayland)"):

    python3 tests/bench/typing_bench_gnome.py [ROUNDS] [--way im|clipboard] [--length N]
                                               [--extension FOLDER]

The way is how the window takes the text: through the input method (text-input-v3, the
default) or not at all, so that the extension pastes it through the clipboard (each run of
text then holds the clipboard for 300 ms: give a short --length). --extension runs another
build of the extension (a folder with its extension.js and metadata.json), to set two builds
side by side. Each round gives a fresh key log window in front; quickpick's menu is waited for
in the shell and the entry picked. Once quickpick has ended, a sentinel key (Pause) is pressed
on the rig's keyboard; its arrival in the log says every earlier key has arrived. Then the
window's text is compared with the text typed. It prints the rounds whose text came out exact,
characters lost or wrong (the median over rounds), the span from the first to the last key
event the window got, the characters per second over it, and quickpick's whole run from the
pick to its exit.
"""
import argparse
import os
import sys
import time

from typing_rounds import print_typing, typed_figures

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "wayland"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "x11"))
import gnomesession  # noqa: E402
from mixed_text import mixed_text  # noqa: E402

QUICKPICK = os.path.join(gnomesession.swaysession.BIN, "bin", "quickpick")
RUN_SECONDS = 300
IM_MODULES = {"im": "wayland", "clipboard": "gtk-im-context-simple"}


def one_round(session, text, log, im_module):
    """Types `text` with quickpick into a fresh key log window in front (logging to `log`);
    returns the round's figures."""
    env = dict(session.env, GTK_IM_MODULE=im_module)
    window, _ = session.start_keylog(log, env)
    process = session.start([QUICKPICK], env=session.probe_env(log + ".probe"))
    gnomesession.wait_until(lambda: (session.menu() or {}).get("items") or None, 30,
                            interval=0.05, what="quickpick's menu in the shell")
    start = time.monotonic()
    session.keys("m")
    process.wait(timeout=RUN_SECONDS)
    wall = time.monotonic() - start
    session.keys("Pause")
    gnomesession.wait_until(
        lambda: any(e.get("name") == "Pause" for e in gnomesession.read_events(log)),
        RUN_SECONDS, what="the sentinel key after quickpick")
    figures = dict(typed_figures(text, log), wall=wall)
    session.end_processes([window, process])
    return figures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("rounds", type=int, nargs="?", default=5)
    parser.add_argument("--way", choices=sorted(IM_MODULES), default="im")
    parser.add_argument("--length", type=int, default=2000)
    parser.add_argument("--extension", default=gnomesession.EXTENSION)
    options = parser.parse_args()
    reason = gnomesession.why_gnome_cannot_run()
    if reason:
        print(f"GNOME Shell cannot run here: {reason}", file=sys.stderr)
        return 1
    session = gnomesession.GnomeSession("typing", extension=options.extension)
    try:
        text = mixed_text(options.length)
        with open(os.path.join(session.folder("config", "quickpick"), "default.pop"), "w",
                  encoding="utf-8") as f:
            f.write(f"&Mixed={text}\n")
        folder = session.folder("runs")
        session.move_pointer(300, 200)
        figures = [one_round(session, text, os.path.join(folder, f"round-{n}.log"),
                             IM_MODULES[options.way])
                   for n in range(1, options.rounds + 1)]
        print_typing(text, options.rounds, {f"quickpick ({options.way})": figures})
    finally:
        session.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
