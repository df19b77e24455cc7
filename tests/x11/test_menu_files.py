"""Which menu file quickpick reads over the window in front: the application's name, then its
window class, then default.pop; an empty file is an empty menu, a file that cannot be read
ends with the "File Not Found Error" message, and a file whose lines do not fit in the memory
the run may have ends the run quietly."""
import os
import socket

from x11e2e import Scenario, read_events, wait_text

# xterm started with its class changed: its executable gives "xterm", its WM_CLASS "qpterm".
CLASS = "QpTerm.Window"
FILES = {
    "xterm.pop": "From &xterm.pop=by name",
    "qpterm.pop": "From &qpterm.pop=by class",
    "default.pop": "From &default.pop=by default",
}


# The most lines a menu file can hold: 16 MiB of one-letter lines, 8 Mi menu entries.
LARGEST = b"a\n" * (8 << 20)
# Room above what a run with a small menu has mapped: enough for its variations, far from the
# hundreds of megabytes the lines of LARGEST take.
ROOM = 64 << 20


def address_space_peak(pid):
    """The most address space process `pid` has had mapped (VmPeak), in bytes."""
    with open(f"/proc/{pid}/status") as f:
        fields = dict(line.split(":", 1) for line in f)
    value, unit = fields["VmPeak"].split()
    assert unit == "kB", unit
    return int(value) * 1024


class MenuFiles(Scenario):
    def open_menu(self, files):
        """Writes `files`, starts quickpick over xterm; returns (process, probe log, reader)."""
        self.write_menus(files)
        window, read = self.xterm(CLASS)
        self.assertEqual(self.session.window_class(window), ("xterm", CLASS))
        process, probe_log = self.start_quickpick()
        return process, probe_log, read

    def test_the_first_file_that_exists_in_the_lookup_order_gives_the_menu(self):
        cases = [
            ("the application's name first", FILES, "From _xterm.pop"),
            ("then the window class up to its first dot",
             {k: v for k, v in FILES.items() if k != "xterm.pop"}, "From _qpterm.pop"),
            ("then default.pop", {"default.pop": FILES["default.pop"]}, "From _default.pop"),
        ]
        for name, files, label in cases:
            with self.subTest(name):
                self.clear_menus()
                process, probe_log, read = self.open_menu(files)
                menu = self.wait_menu(probe_log)
                self.assertEqual([item["label"] for item in menu["items"]], [label])
                self.session.keys("Escape")
                self.assertEqual(self.wait_exit(process), 0)
                self.assert_nothing_typed(read)
                self.session.end_processes(self.started)

    def open_menu_over(self, window, files):
        """Writes `files`, starts quickpick over `window`; returns the labels of its menu."""
        self.write_menus(files)
        process, probe_log = self.start_quickpick()
        menu = self.wait_menu(probe_log)
        self.session.keys("Escape")
        self.assertEqual(self.wait_exit(process), 0)
        return [item["label"] for item in menu["items"]]

    def test_a_class_that_can_name_no_file_is_passed_over_for_the_next_name(self):
        # Longer than a file name may be: the candidate names no file, so default.pop serves
        # (the executable's xterm.pop is missing here).
        window, read = self.xterm("Q" * 300)
        files = {k: v for k, v in FILES.items() if k != "xterm.pop"}
        self.assertEqual(self.open_menu_over(window, files), ["From _default.pop"])
        self.assert_nothing_typed(read)

    def test_a_window_of_another_machine_is_named_by_its_class(self):
        # Over ssh -X the X server reports the local ssh as the window's process; the window
        # says where it runs in WM_CLIENT_MACHINE, and only its class is worth asking.
        window, read = self.xterm(CLASS)
        self.session.x("xprop", "-id", str(window), "-f", "WM_CLIENT_MACHINE", "8s", "-set",
                       "WM_CLIENT_MACHINE", "elsewhere.example.org")
        self.assertEqual(self.open_menu_over(window, FILES), ["From _qpterm.pop"])
        self.session.x("xprop", "-id", str(window), "-f", "WM_CLIENT_MACHINE", "8s", "-set",
                       "WM_CLIENT_MACHINE", socket.gethostname())
        self.assertEqual(self.open_menu_over(window, FILES), ["From _xterm.pop"],
                         "a window of this machine is named by its program first")
        self.assert_nothing_typed(read)

    def test_the_entry_of_the_file_read_is_typed(self):
        process, probe_log, read = self.open_menu(FILES)
        self.wait_menu(probe_log)
        self.session.keys("x")
        self.assertEqual(self.wait_exit(process), 0)
        self.assertEqual(wait_text(read, "by name"), "by name")

    def test_an_empty_file_of_the_name_is_an_empty_menu_not_the_next_file(self):
        process, _, read = self.open_menu({"xterm.pop": "", "default.pop": FILES["default.pop"]})
        self.assertEqual(self.wait_exit(process), 0)
        self.assertEqual(self.session.popup_menus(), [])
        self.assert_nothing_typed(read)

    def test_a_file_that_cannot_be_read_gives_the_file_not_found_message(self):
        cases = [
            ("no file at all", {}, None),
            ("a folder of the name", {"default.pop": FILES["default.pop"]}, "xterm.pop"),
        ]
        for name, files, folder in cases:
            with self.subTest(name):
                self.clear_menus()
                if folder:
                    os.mkdir(os.path.join(self.menus, folder))
                process, probe_log, read = self.open_menu(files)
                box = self.wait_message(probe_log)
                self.assertEqual((box["title"], box["text"]),
                                 ("Information", "File Not Found Error"))
                self.assertEqual([b["label"] for b in box["buttons"]], ["_OK"])
                self.assertEqual(self.session.popup_menus(), [])
                self.press_ok(box)
                self.assertEqual(self.wait_exit(process), 0)
                self.session.activate(self.session.find_windows(name="^qp-xterm$")[0])
                self.assert_nothing_typed(read)
                self.session.end_processes(self.started)

    def test_a_16_mib_menu_whose_lines_do_not_fit_in_memory_ends_the_run_quietly(self):
        # The limit is what a run with a small menu has mapped once its menu is up, and some
        # room: such a run works under it, while the lines of the largest menu file cannot be
        # held. Running out of memory then ends the run: exit code 0, no message, no menu,
        # nothing typed, and (as after every test) no key down and the keymap as it was.
        self.write_menus({"default.pop": "&Hi=hi\n"})
        _, read = self.xterm()
        process, probe_log = self.start_quickpick()
        self.wait_menu(probe_log)
        limit = address_space_peak(process.pid) + ROOM
        self.session.keys("Escape")
        self.assertEqual(self.wait_exit(process), 0)

        process, probe_log = self.start_quickpick(address_space=limit)
        self.wait_menu(probe_log)
        self.session.keys("h")
        self.assertEqual(self.wait_exit(process), 0)
        self.assertEqual(wait_text(read, "hi"), "hi", f"a small menu under {limit} bytes")

        self.write_menus({"default.pop": LARGEST})
        process, probe_log = self.start_quickpick(address_space=limit)
        self.assertEqual(self.wait_exit(process), 0)
        self.assertEqual(read_events(probe_log), [], "a menu or a message was shown")
        self.assertEqual(self.stderr, "")
        self.assert_nothing_typed(read, "hi")
