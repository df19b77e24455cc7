"""Which menu file a start of quickpick.exe reads, with Wine's notepad in front, the "File Not
Found Error" box when that file cannot be opened, and the quiet end of a run whose menu's
lines do not fit in the memory it may have."""
import os
import shutil
import tempfile

from e2e import CYRILLIC_FOLDER, PROBE, Scenario

# The most lines a menu file can hold: 16 MiB of one-letter lines, 8 Mi menu entries.
LARGEST = b"a\n" * (8 << 20)
# The free address space a run begins with below. A run of Wine 8 with a small menu shows it
# and types within it; the lines of LARGEST take more than three times as much (8 Mi strings
# of 24 bytes).
ROOM = 64 << 20

# A native DLL of no use as psapi.dll: it exports none of psapi's entry points.
FOREIGN_DLL = "/usr/i686-w64-mingw32/lib/libwinpthread-1.dll"


class MenuFile(Scenario):
    def check_not_found_box(self, process, picture):
        """The box is the one the missing file gives; OK closes it and the run ends with 0."""
        caption, texts, buttons = self.wait_message_box()
        self.screenshot(picture)
        self.assertEqual(caption, "Information")
        self.assertEqual(texts, ["File Not Found Error"])
        self.assertEqual(buttons, ["OK"])
        self.assertIsNone(process.poll(), "the program ended while its box was up")
        self.assertEqual(self.probe("press-ok")[0], 0)
        self.assertEqual(self.wait_exit(process), 0)
        self.wait_no_window("#32770")

    def choose_which(self, process):
        """Picks the menu's "Which" entry, whose keystrokes say which file the menu came from,
        and returns the exit code."""
        self.wait_menu()
        self.keys("w")
        return self.wait_exit(process)

    def hold_open_for_writing(self, path):
        """Another Windows process holds `path` open for writing until the test ends."""
        holder = self.session.start(PROBE, "hold-open", self.session.windows_path(path))
        self.started.append(holder)
        self.assertEqual(holder.stdout.readline().strip(), b"held")
        return holder

    # --- the file cannot be opened ----------------------------------------------------------

    def test_no_menu_file_at_all_shows_the_not_found_box(self):
        self.program_folder()
        self.start_notepad()
        self.check_not_found_box(self.start_quickpick(), "no-menu-file")

    def test_a_directory_named_like_the_menu_file_shows_the_box_despite_default(self):
        folder = self.program_folder({"default.pop": "&Which=picked-default\r\n"})
        os.mkdir(os.path.join(folder, "notepad.pop"))
        self.start_notepad()
        self.check_not_found_box(self.start_quickpick(), "directory-menu-file")

    def test_a_menu_file_held_open_for_writing_shows_the_box_despite_default(self):
        folder = self.program_folder({"notepad.pop": "&Which=picked-notepad\r\n",
                                      "default.pop": "&Which=picked-default\r\n"})
        self.hold_open_for_writing(os.path.join(folder, "notepad.pop"))
        self.start_notepad()
        self.check_not_found_box(self.start_quickpick(), "held-menu-file")

    def test_a_second_start_while_the_box_is_up_ends_at_once_and_shows_nothing(self):
        self.program_folder()
        self.start_notepad()
        first = self.start_quickpick()
        self.wait_message_box()
        second = self.start_quickpick()
        self.assertEqual(self.wait_exit(second, timeout=15), 0)
        self.assertEqual(len(self.visible_windows("#32770")), 1)
        self.assertEqual(self.visible_windows("#32768"), [])
        self.check_not_found_box(first, "second-start")

    # --- the file that is read ----------------------------------------------------------------

    def test_only_default_present_reads_default(self):
        self.program_folder({"default.pop": "&Which=picked-default\r\n"})
        notepad = self.start_notepad()
        process = self.start_quickpick()
        self.assertEqual(self.choose_which(process), 0)
        self.assertEqual(self.wait_text(notepad, "picked-default"), "picked-default")
        self.assertEqual(self.visible_windows("#32770"), [])

    def test_the_applications_own_file_wins_over_default(self):
        self.program_folder({"NotePad.pop": "\r\n  &Which=picked-notepad  \r\n",
                             "default.pop": "&Which=picked-default\r\n"})
        notepad = self.start_notepad()
        process = self.start_quickpick()
        self.assertEqual(self.choose_which(process), 0)
        self.assertEqual(self.wait_text(notepad, "picked-notepad"), "picked-notepad")

    def test_a_psapi_dll_beside_the_program_is_not_loaded(self):
        # Wine prefers a native psapi.dll when it finds one; a program that looked for the
        # library by its bare name would take this one, find no entry points, lose its own
        # folder and fall back to a default.pop in its current directory, where there is none.
        if not os.path.exists(FOREIGN_DLL):
            self.skipTest(f"no native DLL to plant at {FOREIGN_DLL}")
        folder = self.program_folder({"default.pop": "&Which=picked-default\r\n"})
        shutil.copy(FOREIGN_DLL, os.path.join(folder, "psapi.dll"))
        notepad = self.start_notepad()
        elsewhere = tempfile.mkdtemp(prefix="quickpick-cwd-")
        self.addCleanup(shutil.rmtree, elsewhere, True)
        process = self.session.start(os.path.join(folder, "quickpick.exe"), cwd=elsewhere,
                                     dll_overrides="psapi=n,b")
        self.started.append(process)
        self.assertEqual(self.choose_which(process), 0)
        self.assertEqual(self.wait_text(notepad, "picked-default"), "picked-default")
        self.assertEqual(self.visible_windows("#32770"), [])

    def test_a_program_folder_named_in_cyrillic_letters_reads_the_applications_menu(self):
        folder = self.program_folder({"notepad.pop": "&Which=picked-notepad\r\n",
                                      "default.pop": "&Which=picked-default\r\n"},
                                     CYRILLIC_FOLDER)
        notepad = self.start_notepad()
        process = self.start_quickpick(folder)
        self.assertEqual(self.choose_which(process), 0)
        self.assertEqual(self.wait_text(notepad, "picked-notepad"), "picked-notepad")
        self.assertEqual(self.visible_windows("#32770"), [])

    # --- memory -------------------------------------------------------------------------------

    def test_a_16_mib_menu_whose_lines_do_not_fit_in_memory_ends_the_run_quietly(self):
        # Wine bounds no process's memory (`prlimit --as` bounds Wine's start, which maps more
        # than the run ever holds; a job's memory limit is accepted and not enforced): the run
        # begins with only ROOM of its address space free. A run with a small menu works so;
        # the lines of the largest menu file cannot be held. Running out of memory then ends
        # the run: exit code 0, no box, nothing typed, no modifier down.
        self.program_folder({"default.pop": "&Hi=hi\r\n"})
        notepad = self.start_notepad()
        process = self.start_quickpick(free_address_space=ROOM)
        self.wait_menu()
        self.keys("h")
        self.assertEqual(self.wait_exit(process), 0)
        self.assertEqual(self.wait_text(notepad, "hi"), "hi", "a small menu within the room")

        self.program_folder({"default.pop": LARGEST})
        process = self.start_quickpick(free_address_space=ROOM)
        self.assertEqual(self.wait_exit(process), 0)
        self.assertEqual(self.visible_windows("#32770"), [])
        self.assertEqual(self.visible_windows("#32768"), [])
        self.keys("z")
        self.assertEqual(self.wait_text(notepad, "hiz"), "hiz", "keys were typed")
        self.assertEqual(self.probe("keys")[1].strip(), "alt=0 ctrl=0 shift=0")
