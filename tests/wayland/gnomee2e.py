"""The GNOME end-to-end harness: the real build/linux/bin/quickpick under headless GNOME Shell
with Quickpick's extension, the GTK key-log window in front, and the rig's own keyboard and
pointer (the rig's Shell extension).

The same `Scenario` as under sway (wle2e.py), each class with a `GnomeSession` of its own; a
class with `with_extension = False` runs the shell without Quickpick's extension. The menu is
the shell's own, so it is read from the shell (`wait_menu`) rather than from the probe module,
which still reports quickpick's GTK dialogs. Where GNOME Shell cannot run at all, every
scenario is skipped with the reason.
"""
import unittest

import gnomesession
from wle2e import (QUICKPICK, WAIT_SECONDS, Scenario, read_events, read_text,  # noqa: F401
                   wait_probe, wait_text, wait_until)


class GnomeScenario(Scenario):
    with_extension = True

    @classmethod
    def setUpClass(cls):
        reason = gnomesession.why_gnome_cannot_run()
        if reason:
            raise unittest.SkipTest("GNOME Shell cannot run here: " + reason)
        cls.session = gnomesession.GnomeSession(cls.__name__.lower(), cls.with_extension)

    def wait_menu(self, probe_log=None, timeout=WAIT_SECONDS):
        """Quickpick's menu once the shell shows it with its first item holding the focus (so
        that keys reach it)."""
        def shown():
            menu = self.session.menu()
            if menu and menu["items"] and any(item["focused"] for item in menu["items"]):
                return menu
            return None

        return wait_until(shown, timeout, interval=0.05, what="quickpick's menu in the shell")

    def wait_focus(self, window):
        """Returns once `window` (as keylog() gives it) is the shell's focus window again, as
        after a dialog of quickpick's closes."""
        wait_until(lambda: (self.session.focus() or {}).get("pid") == window["pid"],
                   WAIT_SECONDS, what="the focus back at the window in front")

    def keylog(self, env=None, im_module="wayland"):
        """The key log window in front, taking text from the input method (`im_module`
        "wayland": text-input-v3) or not ("gtk-im-context-simple"); returns (its process
        info, a reader of its text, its log)."""
        env = dict(env or self.session.env)
        env["GTK_IM_MODULE"] = im_module
        return super().keylog(env)


__all__ = ["GnomeScenario", "QUICKPICK", "WAIT_SECONDS", "read_events", "read_text",
           "wait_probe", "wait_text", "wait_until"]
