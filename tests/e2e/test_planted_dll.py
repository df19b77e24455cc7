"""A winmm.dll planted beside quickpick.exe is never loaded, and the program works with it there.

The program's folder is the user's menu folder and may be writable by others. The planted DLL
is the tests' own: loading it leaves a marker file beside it. Wine is told to prefer a native
winmm.dll, so any load of winmm by its bare name would take the planted one."""
import os
import shutil

from e2e import BIN, WAIT_SECONDS, Scenario

PLANTED = os.path.join(BIN, "planted")
MARKER_WINMM = os.path.join(PLANTED, "winmm.dll")
WINMM_IMPORTER = os.path.join(PLANTED, "qp_winmm_importer.exe")
MARKER = "winmm-was-loaded"


class PlantedWinmm(Scenario):
    def plant(self, folder):
        shutil.copy(MARKER_WINMM, folder)
        marker = os.path.join(folder, MARKER)
        self.assertFalse(os.path.exists(marker))
        return marker

    def start_preferring_native_winmm(self, program):
        process = self.session.start(program, cwd=os.path.dirname(program),
                                     dll_overrides="winmm=n,b")
        self.started.append(process)
        return process

    def test_the_planted_dll_is_loaded_by_a_program_that_imports_winmm(self):
        # Without this the test below could pass because the plant never works.
        folder = self.program_folder()
        marker = self.plant(folder)
        shutil.copy(WINMM_IMPORTER, folder)
        process = self.start_preferring_native_winmm(os.path.join(folder,
                                                                  "qp_winmm_importer.exe"))
        self.assertEqual(self.wait_exit(process), 0)
        self.assertTrue(os.path.exists(marker), "the planted winmm.dll was not loaded")

    def test_quickpick_never_loads_the_planted_dll_and_its_menu_types(self):
        folder = self.program_folder({"default.pop": "&Which=typed-beside-a-planted-winmm\r\n"})
        marker = self.plant(folder)
        notepad = self.start_notepad()
        process = self.start_preferring_native_winmm(os.path.join(folder, "quickpick.exe"))
        self.wait_menu()
        self.screenshot("menu-beside-planted-winmm")
        self.keys("w")
        self.assertEqual(self.wait_exit(process, timeout=WAIT_SECONDS), 0)
        self.assertEqual(self.wait_text(notepad, "typed-beside-a-planted-winmm"),
                         "typed-beside-a-planted-winmm")
        self.assertFalse(os.path.exists(marker), "quickpick.exe loaded the planted winmm.dll")
        self.assertEqual(self.visible_windows("#32770"), [])
