"""quickpick.exe as a user's Windows sees it: its format, and that it runs and ends."""
import re
import subprocess
import unittest

from e2e import QUICKPICK, Scenario, objdump

SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "comctl32.dll", "ole32.dll",
               "shell32.dll", "winmm.dll", "msvcrt.dll", "advapi32.dll"}


class ExecutableFormat(unittest.TestCase):
    def test_is_a_32_bit_gui_program_importing_system_dlls_only(self):
        headers = objdump(QUICKPICK)
        self.assertIn("file format pei-i386", headers)
        self.assertRegex(headers, r"Subsystem\s+00000002\s+\(Windows GUI\)")
        imports = {name.lower() for name in re.findall(r"DLL Name: (\S+)", headers)}
        self.assertTrue(imports, "no imports found")
        self.assertLessEqual(imports, SYSTEM_DLLS)

    def test_carries_the_common_controls_6_manifest(self):
        with open(QUICKPICK, "rb") as f:
            data = f.read()
        manifest = re.search(rb"<assembly.*?</assembly>", data, re.S)
        self.assertIsNotNone(manifest, "no manifest in the executable")
        self.assertIn(b'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"', manifest[0])
        self.assertIn(b'processorArchitecture="x86"', manifest[0])
        # The manifest must be the resource Windows reads at process creation: RT_MANIFEST 1.
        resources = subprocess.run(["i686-w64-mingw32-windres", "-i", QUICKPICK, "-O", "rc"],
                                   stdout=subprocess.PIPE, text=True).stdout
        self.assertRegex(resources, r"(?m)^1 24\b")


class StartsAndEnds(Scenario):
    def test_runs_with_notepad_in_front_and_exits_0(self):
        folder = self.program_folder({"default.pop": "---\n"})
        self.start_notepad()
        process = self.start_quickpick(folder)
        # A menu of separators offers nothing to choose; Escape closes it if it is shown.
        deadline = 20
        try:
            code = process.wait(timeout=3)
        except subprocess.TimeoutExpired:
            if self.visible_windows("#32768"):
                self.wait_menu()
                self.screenshot("separators-only-menu")
                self.keys("Escape")
            code = process.wait(timeout=deadline)
        self.assertEqual(code, 0)
