"""The Wayland end-to-end harness: the real build/linux/bin/quickpick under headless sway, with real
applications in front and the rig's own keyboard and pointer.

Each scenario file holds `Scenario` subclasses. A class gets a `SwaySession` of its own; each
test gets a folder of its own and an empty menu folder ($XDG_CONFIG_HOME/quickpick). A failing
test leaves a screenshot and its folder (the probe and key logs of its windows) in
$QP_ARTIFACTS. Where sway cannot run at all, every scenario is skipped with the reason.
tearDown ends every process the test started.
"""
import contextlib
import os
import shutil
import subprocess
import unittest

import swaysession
from swaysession import WAIT_SECONDS, read_events, read_text, wait_probe, wait_text, wait_until

QUICKPICK = os.path.join(swaysession.BIN, "bin", "quickpick")
# The whole program the command execs: the client a compositor sees.
PROGRAM = os.path.join(swaysession.BIN, "lib", "quickpick", "quickpick")
ARTIFACTS = os.environ.get("QP_ARTIFACTS", os.path.join(swaysession.BUILD, "artifacts",
                                                        "wayland-manual"))


class Scenario(unittest.TestCase):
    session = None

    @classmethod
    def setUpClass(cls):
        reason = swaysession.why_sway_cannot_run()
        if reason:
            raise unittest.SkipTest("sway cannot run here: " + reason)
        cls.session = swaysession.SwaySession(cls.__name__.lower())

    @classmethod
    def tearDownClass(cls):
        if cls.session is not None:
            cls.session.close()

    def setUp(self):
        self.name = self.id().split(".")[-1]
        self.started = []
        self.folder = self.session.folder("run", self.name)
        self.menus = os.path.join(self.session.config, "quickpick")
        shutil.rmtree(self.menus, ignore_errors=True)
        self.session.folder("config", "quickpick")
        self.runs = 0

    def tearDown(self):
        failed = swaysession.test_failed(self)
        if failed:
            self.session.screenshot(os.path.join(ARTIFACTS, self.name + ".png"))
        self.session.end_processes(self.started)
        if failed:
            # What the test's windows logged (probe and key logs), once their programs ended;
            # a file that cannot be copied is left out.
            with contextlib.suppress(shutil.Error, OSError):
                shutil.copytree(self.folder, os.path.join(ARTIFACTS, self.name),
                                dirs_exist_ok=True)
        self.assertEqual(self.session.keys_down(), [], "the rig's keys left down")

    def write_menus(self, files):
        for name, content in files.items():
            path = os.path.join(self.menus, name)
            with open(path, "wb") as f:
                f.write(content.encode("utf-8") if isinstance(content, str) else content)

    def open_menu(self, files, env=None):
        """Leaves only `files` in the menu folder, starts quickpick over the window in front
        and returns its menu (as wait_menu gives it) once Escape has ended the run."""
        for old in os.listdir(self.menus):
            os.remove(os.path.join(self.menus, old))
        self.write_menus(files)
        process, probe_log = self.start_quickpick(env)
        menu = self.wait_menu(probe_log)
        self.session.keys("Escape")
        self.assertEqual(self.wait_exit(process), 0)
        return menu

    def menu_labels(self, files, env=None):
        """The labels of the menu open_menu(files, env) shows."""
        return [item["label"] for item in self.open_menu(files, env)["items"]]

    def start_quickpick(self, env=None):
        """Starts quickpick with the probe module loaded; returns (process, probe log)."""
        self.runs += 1
        probe_log = os.path.join(self.folder, f"quickpick-{self.runs}.probe")
        process = self.session.start([QUICKPICK], env=self.session.probe_env(probe_log, env),
                                     stderr=subprocess.PIPE)
        self.started.append(process)
        return process, probe_log

    def wait_menu(self, probe_log, timeout=WAIT_SECONDS):
        return wait_probe(probe_log, lambda w: w["kind"] == "menu", timeout,
                          what="quickpick's menu")

    def wait_exit(self, process, timeout=WAIT_SECONDS):
        code = process.wait(timeout=timeout)
        self.stderr = process.stderr.read().decode(errors="replace")
        return code

    def pick(self, keys):
        """Starts quickpick over the window in front, waits for its menu and presses `keys`;
        returns the exit code."""
        process, probe_log = self.start_quickpick()
        self.wait_menu(probe_log)
        self.session.keys(*keys)
        return self.wait_exit(process)

    def foot(self, app_id="qp-foot"):
        """foot with `cat > FILE` in front; returns (its con, a reader of FILE's text)."""
        path = os.path.join(self.folder, f"foot-{len(self.started)}.txt")
        process, con = self.session.start_foot(path, app_id)
        self.started.append(process)
        return con, lambda: read_text(path)

    def keylog(self, env=None):
        """The key log window in front; returns (its con, a reader of its text, its log)."""
        path = os.path.join(self.folder, f"keylog-{len(self.started)}.log")
        process, con = self.session.start_keylog(path, env)
        self.started.append(process)
        return con, lambda: read_text(path + ".text"), path

    def assert_picks(self, cases):
        """For each case (name, keys, text): the key log window in front, quickpick's menu
        over it, `keys` pressed; `text` arrives, or nothing at all for ""."""
        for name, keys, expected in cases:
            with self.subTest(name):
                _, read, _ = self.keylog()
                process, probe_log = self.start_quickpick()
                self.wait_menu(probe_log)
                self.session.keys(*keys)
                self.assertEqual(self.wait_exit(process), 0)
                if expected:
                    self.assertEqual(wait_text(read, expected), expected)
                else:
                    self.assert_nothing_typed(read)
                self.session.end_processes(self.started)

    def assert_nothing_typed(self, read, before=""):
        """Nothing reached the application after `before`: a marker typed now arrives right
        behind it."""
        self.session.keys("z")
        self.assertEqual(wait_text(read, before + "z"), before + "z")


__all__ = ["Scenario", "WAIT_SECONDS", "read_events", "read_text", "wait_probe", "wait_text",
           "wait_until", "swaysession"]
