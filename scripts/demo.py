#!/usr/bin/env python3
"""Shows quickpick.exe at work: notepad in front, the example menu at the pointer, one entry
picked, and the result.

On a desktop ($DISPLAY set) the menu opens on your screen and you pick an entry yourself. With
no display (or with --virtual) everything runs on a virtual display: the demo picks
"Letter opening" from the Notepad menu, which types a short letter into notepad, and saves
screenshots of the menu and of the result."""
import argparse
import os
import shutil
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "wine"))
import winehost  # noqa: E402

# The entry the demo picks by its access key: the first line of examples/notepad.pop.
DEMO_KEY = "l"
DEMO_TEXT = "Dear Sam,\n\nThank you for the lovely evening.\n"
POINTER = (160, 90)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--virtual", action="store_true", help="use a virtual display")
    parser.add_argument("--bin", default=os.path.join(ROOT, "build", "windows"),
                        help="the Windows build folder (default: build/windows)")
    options = parser.parse_args()
    display = os.environ.get("DISPLAY", "").lstrip(":").split(".")[0] or None
    if options.virtual or display is None or not display.isdigit():
        display = None

    out = os.path.join(os.path.abspath(options.bin), "demo")
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    shutil.copy(os.path.join(options.bin, "quickpick.exe"), out)
    examples = os.path.join(ROOT, "examples")
    for name in os.listdir(examples):
        if name.endswith(".pop"):
            shutil.copy(os.path.join(examples, name), out)

    print("demo: preparing Wine (the first time takes about 20 seconds)...", flush=True)
    session = winehost.WineSession(template_state=os.path.join(options.bin, "wine"),
                                   keep_dir=os.path.join(options.bin, "demo-wine"),
                                   display=int(display) if display else None)
    try:
        return show(session, options.bin, out, interactive=display is not None)
    finally:
        session.close()


class Desktop:
    """The windows of the session, read through qp_probe.exe."""

    def __init__(self, session, bin_dir):
        self.session = session
        self.probe = os.path.join(bin_dir, "qp_probe.exe")

    def run(self, *args):
        _, out = self.session.run(self.probe, *args)
        return out.decode("cp1252", "replace")

    def windows(self, cls):
        """(handle, left, top, right, bottom) of every visible top-level window of class cls."""
        found = []
        for line in self.run("windows").splitlines():
            fields = line.split()
            if len(fields) >= 8 and fields[1] == cls and fields[2] == "1":
                found.append((fields[0], *map(int, fields[4:8])))
        return found

    def text(self, window):
        return self.run("text", window[0]).replace("\r", "")


def crop(session, source, target, box, margin=40):
    """Saves the part of `source` around `box` (left, top, right, bottom) as `target`."""
    left, top = max(box[0] - margin, 0), max(box[1] - margin, 0)
    width, height = box[2] - left + margin, box[3] - top + margin
    session.x("convert", source, "-crop", f"{width}x{height}+{left}+{top}", "+repage", target)
    return target


def show(session, bin_dir, out, interactive):
    desktop = Desktop(session, bin_dir)
    session.start("notepad.exe")
    notepad = winehost.wait_until(lambda: desktop.windows("Notepad"), 30, what="notepad")[0]
    session.x("xdotool", "mousemove", str(POINTER[0]), str(POINTER[1]))
    time.sleep(0.3)
    quickpick = session.start(os.path.join(out, "quickpick.exe"))
    print("demo: quickpick.exe started with notepad in front; its menu is examples/notepad.pop",
          flush=True)

    if interactive:
        print("demo: pick an entry from the menu (or press Escape)", flush=True)
        code = quickpick.wait()
        print(f"demo: quickpick.exe exited with code {code}")
        return 0 if code == 0 else 1

    try:
        menu = winehost.wait_until(lambda: desktop.windows("#32768"), 15, what="the menu")[0]
    except TimeoutError:
        print("demo: no menu appeared", flush=True)
        quickpick.kill()
        return 1
    # Wine drops keys sent in the first moments after a menu appears.
    time.sleep(0.3)
    menu_shot = session.screenshot(os.path.join(out, "menu.png"))
    # Close-ups from the screen's top-left corner, so that notepad's menu bar shows as well.
    closeup = (0, 0, menu[3], menu[4])
    crop(session, menu_shot, os.path.join(out, "menu-closeup.png"), closeup)
    print("demo: menu   ->", menu_shot, "(and menu-closeup.png)", flush=True)
    session.x("xdotool", "key", DEMO_KEY)
    code = quickpick.wait(timeout=30)
    try:
        winehost.wait_until(lambda: desktop.text(notepad) == DEMO_TEXT, 10,
                            what="the typed text")
    except TimeoutError:
        pass
    time.sleep(0.3)
    result_shot = session.screenshot(os.path.join(out, "result.png"))
    crop(session, result_shot, os.path.join(out, "result-closeup.png"), closeup)
    typed = desktop.text(notepad)
    print("demo: result ->", result_shot, "(and result-closeup.png)")
    print("demo: notepad now holds:")
    for line in typed.splitlines() or ["(nothing)"]:
        print("    " + line)
    print(f"demo: quickpick.exe exited with code {code}")
    return 0 if code == 0 and typed == DEMO_TEXT else 1


if __name__ == "__main__":
    sys.exit(main())
