#!/usr/bin/env python3
"""Shows quickpick.exe at work: notepad in front, the example menu at the pointer, one entry
picked, and the result. Runs on $DISPLAY when it is set (pass --virtual to use a virtual
display anyway); on a virtual display it picks the entry itself and saves screenshots."""
import argparse
import os
import shutil
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "wine"))
import winehost  # noqa: E402

BIN = os.path.join(ROOT, "build", "windows")
OUT = os.path.join(BIN, "demo")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--virtual", action="store_true", help="use a virtual display")
    options = parser.parse_args()
    display = os.environ.get("DISPLAY", "").lstrip(":") or None
    if options.virtual or display is None or not display.isdigit():
        display = None

    shutil.rmtree(OUT, ignore_errors=True)
    os.makedirs(OUT)
    shutil.copy(os.path.join(BIN, "quickpick.exe"), OUT)
    examples = os.path.join(ROOT, "examples")
    for name in os.listdir(examples):
        if name.endswith(".pop"):
            shutil.copy(os.path.join(examples, name), OUT)

    print("demo: preparing Wine (the first time takes about 20 seconds)...", flush=True)
    session = winehost.WineSession(template_state=os.path.join(BIN, "wine"),
                                   keep_dir=os.path.join(BIN, "demo-wine"),
                                   display=int(display) if display else None)
    try:
        return show(session, interactive=display is not None)
    finally:
        session.close()


def show(session, interactive):
    probe = os.path.join(BIN, "qp_probe.exe")

    def windows(cls):
        _, out = session.run(probe, "windows")
        return [line for line in out.decode("cp1252", "replace").splitlines()
                if f" {cls} 1 " in line]

    session.start("notepad.exe")
    winehost.wait_until(lambda: windows("Notepad"), 30, what="notepad")
    session.x("xdotool", "mousemove", "420", "300")
    time.sleep(0.3)
    quickpick = session.start(os.path.join(OUT, "quickpick.exe"))
    print("demo: quickpick.exe started with notepad in front", flush=True)

    if interactive:
        print("demo: pick an entry from the menu (or press Escape)", flush=True)
        code = quickpick.wait()
    else:
        try:
            winehost.wait_until(lambda: windows("#32768"), 15, what="the menu")
            time.sleep(0.3)
            print("demo: menu  ->", session.screenshot(os.path.join(OUT, "menu.png")))
            session.x("xdotool", "key", "--delay", "80", "Down", "Return")
        except TimeoutError:
            print("demo: no menu appeared", flush=True)
        code = quickpick.wait(timeout=30)
        time.sleep(0.5)
        print("demo: result ->", session.screenshot(os.path.join(OUT, "result.png")))
    print(f"demo: quickpick.exe exited with code {code}")
    return 0 if code == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
