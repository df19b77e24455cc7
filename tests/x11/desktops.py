"""The window managers and applications of the X11 rig's desktop matrix.

A `Desktop` is an `XSession` whose window manager is one of WINDOW_MANAGERS (openbox, xfwm4,
metacity with and without compositing, mutter as GNOME on Xorg runs it, fluxbox, i3, or none at
all). Each is waited for until it manages the screen (its _NET_SUPPORTING_WM_CHECK on the root
window); with none, the window in front is the one holding the input focus, given to it with
XSetInputFocus, as quickpick finds it then.

Each of APPLICATIONS starts one application in front of a scenario (x11e2e.Scenario) and gives
back its window and a `text()` reader of what it holds, with the text its Enter key makes:
  - xterm running `cat > FILE` on a raw terminal, and mousepad (the rig's own starters);
  - gedit, its text read through the GTK probe module;
  - FeatherPad (Qt 5) on a file of its own, its text read from that file once Ctrl+S saved it;
  - LibreOffice Writer with a profile of its own (no tips, no automatic corrections), its text
    read through its UNO bridge by tests/x11/writer_text.py under the system's Python;
  - firefox-esr with a profile of its own on a local page whose text area posts its value, with
    a number that orders the posts, to a small HTTP server of the test at every change.

Only the standard library is used here.
"""
import http.server
import json
import os
import shutil
import subprocess
import threading

import xsession
from xsession import WAIT_SECONDS, read_text, wait_until

HERE = os.path.dirname(os.path.abspath(__file__))
WRITER_TEXT = os.path.join(HERE, "writer_text.py")
# The system's Python, the one python3-uno belongs to (a test may run under another).
SYSTEM_PYTHON = "/usr/bin/python3"

# i3 without its bar (and, as the file is given, without the first-run wizard).
I3_CONFIG = """\
# i3 config file (v4)
font pango:monospace 8
focus_follows_mouse no
"""


# --- window managers ------------------------------------------------------------------------------

class WindowManager:
    """A window manager of the matrix: `args(session)` gives its command line (None: no window
    manager at all); `bus`, whether it wants a D-Bus session of its own."""

    def __init__(self, name, args, bus=False):
        self.name = name
        self.args = args
        self.bus = bus

    def start(self, session):
        """Starts it on `session` and waits until it manages the screen; returns its process
        (None when there is no window manager)."""
        args = self.args(session)
        if args is None:
            return None
        if self.bus:
            args = ["dbus-run-session", "--", *args]
        process = session.start(args)
        wait_until(lambda: process.poll() is None and session.wm_ready(), WAIT_SECONDS,
                   what=f"{self.name} managing the screen")
        return process

    def __repr__(self):
        return self.name


def i3_args(session):
    config = os.path.join(session.root, "i3.config")
    with open(config, "w") as f:
        f.write(I3_CONFIG)
    return ["i3", "-c", config]


WINDOW_MANAGERS = [
    WindowManager("openbox", lambda s: ["openbox", "--sm-disable", "--config-file",
                                        xsession.OPENBOX_CONFIG]),
    WindowManager("xfwm4", lambda s: ["xfwm4", "--compositor=on"], bus=True),
    WindowManager("metacity", lambda s: ["metacity", "--sm-disable", "--no-composite"]),
    WindowManager("metacity_composite", lambda s: ["metacity", "--sm-disable", "--composite"]),
    WindowManager("mutter", lambda s: ["mutter", "--x11", "--sm-disable"], bus=True),
    WindowManager("fluxbox", lambda s: ["fluxbox"]),
    WindowManager("i3", i3_args),
    WindowManager("none", lambda s: None),
]


def window_manager_named(name):
    return next(manager for manager in WINDOW_MANAGERS if manager.name == name)


class Desktop(xsession.XSession):
    """An XSession with the window manager `window_manager` (one of WINDOW_MANAGERS)."""

    def __init__(self, name, window_manager):
        self.window_manager = window_manager
        super().__init__(name)

    def start_window_manager(self):
        return self.window_manager.start(self)

    def active_window(self):
        if self.wm is not None:
            return super().active_window()
        # No window manager keeps _NET_ACTIVE_WINDOW: the window in front is the focus's.
        return int(self.x("xdotool", "getwindowfocus").strip() or "0")

    def activate(self, window, timeout=WAIT_SECONDS):
        if self.wm is not None:
            return super().activate(window, timeout)
        self.x("xdotool", "windowfocus", "--sync", str(window))
        return self.wait_active(window, timeout)


# --- applications ---------------------------------------------------------------------------------

class Application:
    """An application of the matrix: `start(scenario)` puts it in front and returns (window,
    text reader); `enter` is the text its Enter key makes; `needs` the command it runs."""

    def __init__(self, name, start, enter="\n", needs=None):
        self.name = name
        self.start = start
        self.enter = enter
        self.needs = needs or name

    def available(self):
        return shutil.which(self.needs) is not None

    def __repr__(self):
        return self.name


def started(scenario, process):
    """Has the scenario end `process` with the test."""
    scenario.started.append(process)
    return process


def start_xterm(scenario):
    return scenario.xterm()


def start_mousepad(scenario):
    return scenario.mousepad()


def start_gedit(scenario):
    session = scenario.session
    probe_log = os.path.join(scenario.folder, f"gedit-{len(scenario.started)}.probe")
    window = session.start_gtk_editor(["gedit", "--standalone"], "^Gedit$", probe_log)
    started(scenario, session.processes[-1])
    return window, lambda: read_text(probe_log + ".text")


def start_featherpad(scenario):
    session = scenario.session
    path = os.path.join(scenario.folder, f"featherpad-{len(scenario.started)}.txt")
    open(path, "w").close()
    # Saving changes nothing of the text: no empty last line added, no trailing spaces
    # removed; and typing adds nothing (no closing brackets, no replacements).
    config = session.folder("config", "featherpad")
    with open(os.path.join(config, "fp.conf"), "w") as f:
        f.write("[text]\nappendEmptyLine=false\nremoveTrailingSpaces=false\n"
                "autoBracket=false\nautoReplace=false\n")
    started(scenario, session.start(["featherpad", "--standalone", path]))
    window = session.wait_window(cls="^featherpad$")
    session.activate(window)

    def text():
        # What a user does to see the text elsewhere: save it. Saving an unchanged document
        # writes nothing, so the file holds the last text either way.
        session.keys("ctrl+s")
        return read_text(path)

    return window, text


WRITER_SETTINGS = {
    # No tip of the day, no first-start dialogs.
    "/org.openoffice.Office.Common/Misc": {"ShowTipOfTheDay": False, "FirstRun": False},
    "/org.openoffice.Setup/Office": {"ooSetupInstCompleted": True},
    "/org.openoffice.Setup/Product": {"ooSetupLastVersion": "7.4"},
    # Nothing the user types is changed: no capitals at a sentence's start, no quotes or
    # dashes replaced, no word completion, no automatic formats.
    "/org.openoffice.Office.Common/AutoCorrect": {
        name: False for name in (
            "CapitalAtStartSentence", "TwoCapitalsAtStart", "UseReplacementTable",
            "ChangeDash", "ReplaceDoubleQuote", "ReplaceSingleQuote", "SetInetAttribute",
            "ChangeOrdinalNumber", "AddNonBreakingSpace", "ChangeUnderlineWeight",
            "ChangeAngleQuotes", "CorrectAccidentalCapsLock", "RemoveDoubleSpaces",
            "SingleQuoteAtStart")},
    "/org.openoffice.Office.Writer/AutoFunction/Completion": {"Enable": False},
    "/org.openoffice.Office.Writer/AutoFunction/Format/ByInput": {"Enable": False},
}


def write_writer_profile(profile):
    """A LibreOffice user profile holding WRITER_SETTINGS."""
    items = []
    for path, props in WRITER_SETTINGS.items():
        for name, value in props.items():
            text = str(value).lower() if isinstance(value, bool) else value
            items.append(f'<item oor:path="{path}"><prop oor:name="{name}" oor:op="fuse">'
                         f"<value>{text}</value></prop></item>")
    user = os.path.join(profile, "user")
    os.makedirs(user, exist_ok=True)
    with open(os.path.join(user, "registrymodifications.xcu"), "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<oor:items xmlns:oor="http://openoffice.org/2001/registry" '
                'xmlns:xs="http://www.w3.org/2001/XMLSchema" '
                'xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">\n'
                + "\n".join(items) + "\n</oor:items>\n")


def start_writer(scenario):
    session = scenario.session
    number = len(scenario.started)
    profile = os.path.join(scenario.folder, f"writer-{number}-profile")
    write_writer_profile(profile)
    pipe = f"quickpick-writer-{session.display}-{number}"
    started(scenario, session.start(
        ["env", "SAL_USE_VCLPLUGIN=gtk3", "soffice", f"-env:UserInstallation=file://{profile}", "--writer", "--norestore",
         "--nologo", f"--accept=pipe,name={pipe};urp;"]))
    reader = started(scenario, session.start(
        [SYSTEM_PYTHON, WRITER_TEXT, pipe], stdin=subprocess.PIPE, stdout=subprocess.PIPE))

    def text():
        reader.stdin.write(b"\n")
        reader.stdin.flush()
        answer = reader.stdout.readline()
        if not answer:
            raise AssertionError("the Writer text reader ended")
        return json.loads(answer)

    # The reader answers null until the document is there.
    wait_until(lambda: text() is not None, WAIT_SECONDS, interval=0.2,
               what="Writer's document over UNO")
    window = session.wait_window(cls="^libreoffice-writer$")
    session.activate(window)
    return window, lambda: text() or ""


PAGE = """<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>qp-textarea</title></head>
<body><textarea id="t" rows="20" cols="80" autofocus></textarea>
<script>
let n = 0;
const t = document.getElementById("t");
function post() {
  n += 1;
  fetch("/text", {method: "POST", body: JSON.stringify({n: n, text: t.value,
                                                        focused: document.activeElement === t})});
}
t.addEventListener("input", post);
t.addEventListener("focus", post);
window.addEventListener("load", () => { t.focus(); post(); });
</script></body></html>
"""


class PageServer(http.server.ThreadingHTTPServer):
    """Serves PAGE and keeps the text area's latest post (the highest number)."""

    def __init__(self):
        super().__init__(("127.0.0.1", 0), PageHandler)
        self.latest = {"n": 0, "text": "", "focused": False}
        self.lock = threading.Lock()
        threading.Thread(target=self.serve_forever, daemon=True).start()

    def url(self):
        return f"http://127.0.0.1:{self.server_address[1]}/"

    def close(self):
        self.shutdown()
        self.server_close()


class PageHandler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        body = PAGE.encode("utf-8")
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_POST(self):
        post = json.loads(self.rfile.read(int(self.headers["Content-Length"])))
        with self.server.lock:
            if post["n"] > self.server.latest["n"]:
                self.server.latest = post
        self.send_response(204)
        self.end_headers()

    def log_message(self, *args):
        pass


FIREFOX_PREFS = {
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "startup.homepage_welcome_url": "",
    "startup.homepage_welcome_url.additional": "",
    "browser.aboutwelcome.enabled": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "browser.sessionstore.resume_from_crash": False,
    "browser.tabs.warnOnClose": False,
    "app.update.disabledForTesting": True,
    "browser.translations.automaticallyPopup": False,
}


def start_firefox(scenario):
    session = scenario.session
    number = len(scenario.started)
    profile = os.path.join(scenario.folder, f"firefox-{number}-profile")
    os.makedirs(profile)
    with open(os.path.join(profile, "user.js"), "w") as f:
        for name, value in FIREFOX_PREFS.items():
            f.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
    server = PageServer()
    scenario.addCleanup(server.close)
    started(scenario, session.start(["firefox-esr", "--no-remote", "--profile", profile,
                                     server.url()]))
    window = session.wait_window(name="qp-textarea")
    session.activate(window)
    wait_until(lambda: server.latest["focused"], WAIT_SECONDS, what="the text area focused")

    def text():
        with server.lock:
            return server.latest["text"]

    return window, text


APPLICATIONS = [
    Application("xterm", start_xterm, enter="\r"),
    Application("mousepad", start_mousepad),
    Application("gedit", start_gedit),
    Application("featherpad", start_featherpad),
    Application("writer", start_writer, needs="soffice"),
    Application("firefox", start_firefox, needs="firefox-esr"),
]
