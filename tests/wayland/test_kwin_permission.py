"""KWin's own permission check, left on: the .desktop file that names quickpick by its
absolute path lets it type, as the Debian package's does for /usr/lib/quickpick/quickpick
(the program the command execs, the client KWin sees); a byte-identical copy elsewhere is not let, says once how to allow it and leaves the session to
XWayland."""
import os
import shutil
import subprocess

from kwine2e import PROGRAM, KWinScenario, wait_text


class KWinPermission(KWinScenario):
    allow_fake_input = False
    allowed_programs = (PROGRAM,)

    def test_the_program_the_desktop_file_names_types(self):
        self.write_menus({"default.pop": "&Greeting=hello {Ctrl}a{CONTROLUP}granted\n"})
        _, read, _ = self.keylog()
        self.assertEqual(self.pick(["g"]), 0)
        self.assertEqual(wait_text(read, "granted"), "granted")
        self.assertNotIn("X-KDE-Wayland-Interfaces", self.stderr)

    def test_a_copy_elsewhere_is_told_how_to_allow_it_and_left_to_xwayland(self):
        copy = os.path.join(self.folder, "quickpick")
        shutil.copyfile(PROGRAM, copy)
        os.chmod(copy, 0o755)
        self.write_menus({"default.pop": "&Greeting=hello\n"})
        _, read, _ = self.keylog()
        run = subprocess.run([copy], env=self.session.env, capture_output=True, timeout=30)
        self.assertEqual(run.returncode, 0)
        message = run.stderr.decode()
        self.assertEqual(message.count("X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input"), 1,
                         message)
        self.assertEqual(message.count("using XWayland"), 1, "said once")
        self.assertIn("no display to open", message)
        self.assert_nothing_typed(read)
