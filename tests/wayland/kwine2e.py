"""The KWin end-to-end harness: the real build/linux/quickpick under headless KWin, with the
GTK key-log window in front and the rig's own fake-input keyboard and pointer.

The same `Scenario` as under sway (wle2e.py), each class with a `KWinSession` of its own; a
class with `allow_fake_input = False` leaves KWin's permission check on, and grants fake
input to its `allowed_programs` only. Where KWin cannot
run at all, every scenario is skipped with the reason.
"""
import unittest

import kwinsession
from wle2e import (PROGRAM, QUICKPICK, WAIT_SECONDS, Scenario, read_events, read_text,  # noqa: F401
                   wait_probe, wait_text, wait_until)


class KWinScenario(Scenario):
    allow_fake_input = True
    allowed_programs = ()

    @classmethod
    def setUpClass(cls):
        reason = kwinsession.why_kwin_cannot_run()
        if reason:
            raise unittest.SkipTest("KWin cannot run here: " + reason)
        cls.session = kwinsession.KWinSession(cls.__name__.lower(), cls.allow_fake_input,
                                              cls.allowed_programs)
