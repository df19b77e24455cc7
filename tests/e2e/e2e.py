"""The end-to-end harness: the real quickpick.exe under Wine, with real windows and real input.

Each scenario file holds one `Scenario` subclass. The class gets a `WineSession` of its own
(virtual display, Wine prefix copied from the shared one), and each test gets a fresh program
folder with quickpick.exe and the menu files it writes. Screenshots go to $QP_ARTIFACTS.
Everything waits by polling with a timeout; tearDown ends every process the test started.
"""
import os
import re
import shutil
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "wine"))
import winehost  # noqa: E402

BIN = os.environ.get("QP_BIN", os.path.join(os.path.dirname(__file__), "..", "..", "build",
                                            "windows"))
ARTIFACTS = os.environ.get("QP_ARTIFACTS", os.path.join(BIN, "artifacts", "manual"))
WINE_STATE = os.environ.get("QP_WINE_STATE", os.path.join(BIN, "wine"))
QUICKPICK = os.path.join(BIN, "quickpick.exe")
PROBE = os.path.join(BIN, "qp_probe.exe")
ROOM = os.path.join(BIN, "qp_room.exe")

# The longest wait for something expected to happen. Waits end as soon as it happens, so this
# only bounds a failing test; a loaded 2-core machine needs the room.
WAIT_SECONDS = 30

# How long one Home key may take to show on the menu before it is sent again (Wine drops keys
# sent in the first moments after a menu appears). Only a dropped key waits this long.
MENU_KEY_SECONDS = 1.0


# A folder name outside every Western ANSI code page: GetModuleFileNameA gives "????" for it.
CYRILLIC_FOLDER = "\u0422\u0435\u0441\u0442"  # "Тест"

# One line of `qp_probe windows`: hwnd class visible enabled l t r b pid "title".
WINDOW_LINE = re.compile(r'^[0-9a-f]+ \S+ [01] [01] -?\d+ -?\d+ -?\d+ -?\d+ \d+ "')


class Window:
    def __init__(self, line):
        head, _, title = line.partition(' "')
        fields = head.split()
        self.hwnd = fields[0]
        self.cls = fields[1]
        self.visible = fields[2] == "1"
        self.enabled = fields[3] == "1"
        self.rect = tuple(int(v) for v in fields[4:8])
        self.pid = int(fields[8])
        self.title = title[:-1] if title.endswith('"') else title

    def __repr__(self):
        return f"<{self.cls} {self.title!r} {self.hwnd} visible={self.visible} {self.rect}>"


class Scenario(unittest.TestCase):
    session = None

    @classmethod
    def setUpClass(cls):
        cls.session = winehost.WineSession(template_state=WINE_STATE)

    @classmethod
    def tearDownClass(cls):
        if cls.session is not None:
            cls.session.close()

    def setUp(self):
        self.started = []
        self.folder = os.path.join(ARTIFACTS, "run", self.id().split(".")[-1])
        shutil.rmtree(self.folder, ignore_errors=True)
        os.makedirs(self.folder)
        # Where a menu opens unless a test moves the pointer itself.
        self.move_pointer(300, 300)

    def tearDown(self):
        for process in self.started:
            if process.poll() is None:
                process.kill()
                process.wait(timeout=10)
        for image in ("quickpick.exe", "notepad.exe", "cmd.exe"):
            self.session.run("taskkill", "/f", "/im", image, timeout=30)
        winehost.wait_until(lambda: not self.visible_windows(), WAIT_SECONDS,
                            what="all windows closed")

    # --- the program and its menu files -----------------------------------------------------

    def program_folder(self, menu_files=None, name=None):
        """A folder holding quickpick.exe and the given menu files ({name: bytes or str, str
        in code page 1252}): the test's folder, or a folder `name` inside it."""
        folder = os.path.join(self.folder, name) if name else self.folder
        os.makedirs(folder, exist_ok=True)
        shutil.copy(QUICKPICK, folder)
        for file_name, content in (menu_files or {}).items():
            if isinstance(content, str):
                content = content.encode("cp1252")
            with open(os.path.join(folder, file_name), "wb") as f:
                f.write(content)
        return folder

    def start_quickpick(self, folder=None, free_address_space=None):
        """Starts quickpick.exe; with `free_address_space`, with only that many bytes of its
        address space free when it begins (qp_room), its exit code still quickpick's."""
        program = os.path.join(folder or self.folder, "quickpick.exe")
        if free_address_space:
            process = self.session.start(ROOM, str(free_address_space),
                                         self.session.windows_path(program))
        else:
            process = self.session.start(program)
        self.started.append(process)
        return process

    def wait_exit(self, process, timeout=WAIT_SECONDS):
        return process.wait(timeout=timeout)

    # --- windows ----------------------------------------------------------------------------

    def probe(self, *args):
        code, out = self.session.run(PROBE, *args)
        return code, out.decode("cp1252", errors="replace")

    def windows(self):
        _, out = self.probe("windows")
        # A title may hold a line break: what follows it is no window line of its own.
        return [Window(line) for line in out.splitlines() if WINDOW_LINE.match(line)]

    def visible_windows(self, cls=None, title=None):
        return [w for w in self.windows() if w.visible and (cls is None or w.cls == cls)
                and (title is None or w.title == title)]

    def wait_window(self, cls=None, title=None, timeout=WAIT_SECONDS):
        found = winehost.wait_until(lambda: self.visible_windows(cls, title), timeout,
                                    interval=0.1, what=f"a visible window {cls} {title!r}")
        return found[0]

    def wait_no_window(self, cls=None, title=None, timeout=WAIT_SECONDS):
        winehost.wait_until(lambda: not self.visible_windows(cls, title), timeout, interval=0.1,
                            what=f"no visible window {cls} {title!r}")

    def foreground(self):
        code, out = self.probe("foreground")
        return Window(out.strip()) if code == 0 and out.strip() else None

    def start_notepad(self, *args):
        """Starts Wine's notepad and waits until it is the foreground window."""
        process = self.session.start("notepad.exe", *args)
        self.started.append(process)
        window = self.wait_window("Notepad")
        winehost.wait_until(lambda: (self.foreground() or Window("0 - 0 0 0 0 0 0 0")).cls
                            == "Notepad", WAIT_SECONDS, what="notepad in front")
        return window

    def edit_text(self, window):
        return self.probe("text", window.hwnd)[1]

    def text_utf8(self, window):
        """The edit text read as UTF-16, so that characters outside code page 1252 show as
        they are; None when it cannot be read."""
        code, out = self.session.run(PROBE, "text-utf8", window.hwnd)
        return out.decode("utf-8", errors="replace") if code == 0 else None

    def wait_text(self, window, expected, timeout=WAIT_SECONDS, read=None):
        """The window's edit text once it equals `expected` (line ends as CR LF, as an edit
        control holds them), or what it holds when the timeout has passed. `read` reads the
        text another way (edit_text by default)."""
        read = read or self.edit_text
        return winehost.wait_text(lambda: read(window), expected, timeout, interval=0.1)

    def message_box(self):
        """The visible message box as (caption, texts of its static controls, button texts)."""
        code, out = self.probe("msgbox")
        if code != 0:
            return None
        lines = out.splitlines()
        caption = Window(lines[0]).title
        statics, buttons = [], []
        for line in lines[1:]:
            _, cls, text = line.split(" ", 2)
            text = text.strip('"')
            if cls == "Static" and text:
                statics.append(text)
            elif cls == "Button":
                buttons.append(text)
        return caption, statics, buttons

    def wait_message_box(self, timeout=WAIT_SECONDS):
        return winehost.wait_until(self.message_box, timeout, interval=0.1, what="a message box")

    # --- input and pictures -----------------------------------------------------------------

    def move_pointer(self, x, y):
        self.session.x("xdotool", "mousemove", str(x), str(y))

    def keys(self, *names):
        self.session.x("xdotool", "key", "--delay", "60", *names)

    def menu_highlight(self, menu):
        """The highlighted band (top, bottom) of a menu window on the screen, or None."""
        code, out = self.probe("highlight", menu.hwnd)
        return tuple(int(v) for v in out.split()) if code == 0 else None

    def wait_menu_takes_keys(self, menu, timeout=WAIT_SECONDS):
        """Returns once `menu` has shown that it takes keys: Home is pressed until the menu
        draws its first item highlighted, and returns that band. Home selects the first item
        however often it arrives, so a key that was only late changes nothing."""
        deadline = time.monotonic() + timeout
        while True:
            self.keys("Home")
            try:
                return winehost.wait_until(lambda: self.menu_highlight(menu), MENU_KEY_SECONDS,
                                           interval=0.05, what="the menu's highlighted item")
            except TimeoutError:
                if time.monotonic() > deadline:
                    raise

    def wait_menu(self, timeout=WAIT_SECONDS):
        """The popup menu's window once it takes keys, with its first item selected."""
        menu = self.wait_window("#32768", timeout=timeout)
        self.wait_menu_takes_keys(menu, timeout)
        return menu

    def wait_submenu(self, menu, timeout=WAIT_SECONDS):
        """The submenu just opened from `menu` from the keyboard, once it is drawn with its
        first item selected, as a submenu opened by a key starts."""
        submenus = winehost.wait_until(
            lambda: [w for w in self.visible_windows("#32768") if w.hwnd != menu.hwnd], timeout,
            interval=0.1, what="the submenu")
        winehost.wait_until(lambda: self.menu_highlight(submenus[0]), timeout, interval=0.05,
                            what="the submenu's first item selected")
        return submenus[0]

    def screenshot(self, name):
        return self.session.screenshot(os.path.join(ARTIFACTS, name + ".png"))


def objdump(path):
    return subprocess.run(["objdump", "-p", path], stdout=subprocess.PIPE, check=True,
                          text=True).stdout
