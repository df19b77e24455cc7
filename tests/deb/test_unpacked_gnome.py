"""The GNOME Shell extension of the Debian package as GNOME Shell 43 loads it: unpacked with
dpkg-deb -x, the packaged extension in a headless GNOME Shell (tests/wayland/gnomesession.py),
and the packaged quickpick command over a GTK window, picking an entry that types text no key
of the layout has. The unpacked program is not at /usr/lib/quickpick/quickpick, so the
session's root-owned allowed-callers file names it, as the rig does for the build's."""
import os
import sys
import unittest

from deb import MissingPackage, PackagePath, Unpacked

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "wayland"))
import gnomesession  # noqa: E402
from gnomee2e import GnomeScenario, wait_text  # noqa: E402

EXTENSION = f"usr/share/gnome-shell/extensions/{gnomesession.UUID}"


class PackagedGnomeExtension(GnomeScenario):
    @classmethod
    def setUpClass(cls):
        reason = MissingPackage() or gnomesession.why_gnome_cannot_run()
        if reason:
            raise unittest.SkipTest(reason)
        cls.unpacked = Unpacked(PackagePath())
        program = os.path.realpath(cls.unpacked.path("usr/lib/quickpick/quickpick"))
        try:
            cls.session = gnomesession.GnomeSession(
                "packaged", allowed=(program,), extension=cls.unpacked.path(EXTENSION))
        except Exception:
            cls.unpacked.close()
            raise

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        cls.unpacked.close()

    def test_the_packaged_command_types_through_the_packaged_extension(self):
        _, read, _ = self.keylog()
        self.write_menus({"default.pop": "&Greeting=Grüße — 5 € Ж 😀{ENTER}\n"})
        process = self.session.start([self.unpacked.path("usr/bin/quickpick")])
        self.started.append(process)
        menu = self.wait_menu()
        self.assertEqual([item["label"] for item in menu["items"]], ["Greeting"])
        self.session.keys("g")
        self.assertEqual(process.wait(timeout=30), 0)
        self.assertEqual(wait_text(read, "Grüße — 5 € Ж 😀\n"), "Grüße — 5 € Ж 😀\n")


if __name__ == "__main__":
    unittest.main()
