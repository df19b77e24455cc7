"""Entries that start programs and documents, and the entry that opens the menu file, chosen
from the real menu with Wine's notepad in front."""
import os
import shutil
import tempfile

from e2e import CYRILLIC_FOLDER, WAIT_SECONDS, Scenario, winehost

CMD = r"c:\windows\system32\cmd.exe"


class Launching(Scenario):
    def setUp(self):
        super().setUp()
        # The launch text is cut three bytes after its first '.', so these tests' paths must
        # hold none before the file names: a checkout in a folder with a dot (a clone in
        # ~/src/qp.git, a mktemp name) gets a scratch folder of its own outside it.
        if "." in self.session.windows_path(self.folder):
            self.folder = tempfile.mkdtemp(prefix="qp_launching_")
            self.addCleanup(shutil.rmtree, self.folder, True)

    def choose(self, menu_files, key, folder=None):
        """Starts quickpick.exe (in `folder`, else in a fresh program folder) with notepad in
        front, picks the entry with access key `key` and returns (the exit code, the notepad
        windows that were there before the pick)."""
        folder = folder or self.program_folder(menu_files)
        self.start_notepad()
        before = {w.hwnd for w in self.visible_windows("Notepad")}
        process = self.start_quickpick(folder)
        self.wait_menu()
        self.screenshot(self.id().split(".")[-1] + "-menu")
        self.keys(key)
        return self.wait_exit(process), before

    def wait_new_notepad(self, before, title_part):
        """The notepad window that was not there before, once its title names `title_part`."""
        return winehost.wait_until(
            lambda: [w for w in self.visible_windows("Notepad")
                     if w.hwnd not in before and title_part in w.title.lower()], 20,
            interval=0.1, what=f"a new notepad window showing {title_part}")[0]

    def assert_alive(self, window):
        """The started program outlives quickpick.exe, which has ended by now."""
        self.assertIn(window.hwnd, {w.hwnd for w in self.visible_windows("Notepad")})

    def windows_path(self, *parts):
        path = self.session.windows_path(os.path.join(self.folder, *parts))
        # The launch text is cut three bytes after its first '.', so the folder must hold none.
        self.assertNotIn(".", self.session.windows_path(self.folder), "folder with a dot")
        return path

    def test_a_start_that_blocks_keeps_no_later_start_from_its_menu(self):
        """A file that is not there: the program stage fails and the shell answers with a box
        of its own, which the launch waits on, as it would on a DDE conversation that hangs or
        a network path that does not answer. Meanwhile another start shows its menu."""
        missing = self.windows_path("missing.qpx")
        # The shell's box is in front for the second start, so that start reads default.pop.
        folder = self.program_folder({"notepad.pop": f'&Missing="{missing}"\r\n',
                                      "default.pop": "&Hi=hi\r\n"})
        self.start_notepad()
        first = self.start_quickpick(folder)
        self.wait_menu()
        self.keys("m")
        shell_box = self.wait_window("#32770")
        self.assertIsNone(first.poll(), "the first run waits on the shell's box")
        second = self.start_quickpick(folder)
        shown = winehost.wait_until(lambda: second.poll() is not None or
                                    self.visible_windows("#32768"), WAIT_SECONDS, interval=0.1,
                                    what="the second run's menu or its end")
        self.assertIsNone(second.poll(), f"the second start ended at once (box: {shell_box})")
        self.assertTrue(shown)
        self.wait_menu()
        self.keys("Escape")
        self.assertEqual(self.wait_exit(second), 0)
        self.assertIsNone(first.poll(), "still in its launch")
        self.probe("press-ok")
        self.wait_no_window("#32770")
        self.assertEqual(self.wait_exit(first), 0)

    def test_program_with_parameters_writes_its_file(self):
        out = os.path.join(self.folder, "echo.txt")
        line = f'&Echo="{CMD} /c echo hi> {self.windows_path("echo.txt")}"'
        code, _ = self.choose({"notepad.pop": f"Other=x\r\n{line}\r\n"}, "e")
        self.assertEqual(code, 0)
        winehost.wait_until(lambda: os.path.exists(out) and os.path.getsize(out) > 0, 20,
                            what="the file cmd.exe writes")
        with open(out, "rb") as f:
            self.assertEqual(f.read().strip(), b"hi")

    def test_document_opens_in_a_new_notepad_through_the_shell(self):
        with open(os.path.join(self.folder, "list.txt"), "wb") as f:
            f.write(b"milk, bread, tea")
        menu = f'&List="{self.windows_path("list.txt")}"\r\n'
        code, before = self.choose({"notepad.pop": menu}, "l")
        self.assertEqual(code, 0)
        opened = self.wait_new_notepad(before, "list.txt")
        self.screenshot("document-opened")
        self.assertEqual(self.wait_text(opened, "milk, bread, tea"), "milk, bread, tea")
        self.assert_alive(opened)

    def check_pop_edit(self, files, name, folder=None):
        code, before = self.choose(files, "m", folder)
        self.assertEqual(code, 0)
        opened = self.wait_new_notepad(before, name)
        self.screenshot(f"pop-edit-{name}")
        expected = files[name]
        self.assertEqual(self.wait_text(opened, expected), expected)
        self.assert_alive(opened)

    def test_pop_edit_opens_the_applications_own_menu_file(self):
        self.check_pop_edit({"notepad.pop": "Hello=hi\r\n---\r\npop-edit the &menu\r\n",
                             "default.pop": "pop-edit the &default menu\r\n"}, "notepad.pop")

    def test_pop_edit_opens_the_default_menu_when_the_application_has_none(self):
        self.check_pop_edit({"default.pop": ">Sub\r\nA=a\r\n<\r\npop-edit the &menu\r\n"},
                            "default.pop")

    def test_pop_edit_opens_the_menu_file_in_a_folder_named_in_cyrillic_letters(self):
        files = {"default.pop": "Hello=hi\r\npop-edit the &menu\r\n"}
        self.check_pop_edit(files, "default.pop", self.program_folder(files, CYRILLIC_FOLDER))
