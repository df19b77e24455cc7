"""The popup menu at the pointer, with Wine's notepad in front: where it opens, what it shows,
how it ends, and that the program's own window never shows."""
import subprocess

from e2e import MENU_KEY_SECONDS, WAIT_SECONDS, Scenario, winehost

SCREEN_WIDTH, SCREEN_HEIGHT = (int(v) for v in winehost.SCREEN.split("x")[:2])

MENU = (
    "&Greeting=hello\r\n"
    "---\r\n"
    ">&Phrases\r\n"
    "&Thanks=thanks a lot\r\n"
    "---\r\n"
    "&Regards=best regards\r\n"
    "<\r\n"
    "&Date=today\r\n"
)


class Popup(Scenario):
    def open_menu(self, x, y, menu=MENU):
        """Starts quickpick.exe with notepad in front and the pointer at (x, y); returns
        (process, notepad window, menu window) once the menu has settled. Every look at the
        windows on the way checks that no window titled "Quickpick" is visible."""
        folder = self.program_folder({"notepad.pop": menu})
        notepad = self.start_notepad()
        self.move_pointer(x, y)
        process = self.start_quickpick(folder)

        def menu_window():
            windows = self.windows()
            self.assert_owner_hidden(windows)
            return [w for w in windows if w.cls == "#32768" and w.visible]

        found = winehost.wait_until(menu_window, 15, interval=0.1, what="the popup menu")
        menu = found[0]
        # The first item is selected once the menu takes keys: its band is the menu's top one.
        top, bottom = self.wait_menu_takes_keys(menu)
        self.assertLess(top - menu.rect[1], bottom - top, "the first item is highlighted")
        return process, notepad, menu

    def assert_owner_hidden(self, windows):
        for w in windows:
            if w.title == "Quickpick":
                self.assertFalse(w.visible, f"visible: {w}")

    def finish(self, process):
        """The run's exit code, with the windows checked once more after it."""
        code = self.wait_exit(process)
        self.assert_owner_hidden(self.windows())
        self.assertFalse(self.visible_windows("#32768"))
        return code

    def text_settled(self, notepad):
        """Notepad's text once everything sent to it before this call has arrived: with
        notepad in front, a marker key is typed after it and waited for; the text before the
        marker."""
        winehost.wait_until(lambda: getattr(self.foreground(), "hwnd", None) == notepad.hwnd,
                            WAIT_SECONDS, interval=0.1, what="notepad in front again")
        self.keys("numbersign")

        def before_marker():
            text = self.edit_text(notepad)
            return (text[:-1],) if text.endswith("#") else None

        return winehost.wait_until(before_marker, WAIT_SECONDS, interval=0.1,
                                   what="the marker typed after the run")[0]

    def test_opens_at_the_pointer_and_types_the_entry_chosen_in_a_submenu(self):
        process, notepad, menu = self.open_menu(300, 200)
        self.assertEqual(menu.rect[:2], (300, 200))
        # The owner window took the foreground for the menu: the program's invisible window.
        front = self.foreground()
        self.assertIsNotNone(front)
        self.assertEqual((front.cls, front.title, front.visible),
                         ("WindowClass_0", "Quickpick", False))
        self.screenshot("menu-at-pointer")

        # From the first item down past the separator to the submenu, and open it; then down
        # past the submenu's separator to its second item.
        first = self.menu_highlight(menu)
        self.keys("Down")
        second = winehost.wait_until(lambda: (self.menu_highlight(menu) or first) != first and
                                     self.menu_highlight(menu), 10, interval=0.05,
                                     what="the selection on the submenu's line")
        self.assertGreater(second[0], first[1], "the selection moved down past the separator")
        self.keys("Right")
        submenu = self.wait_submenu(menu)
        self.assertGreaterEqual(submenu.rect[0], menu.rect[2] - 8, "submenu beside the menu")
        self.screenshot("submenu-open")
        self.keys("Down", "Return")
        self.assertEqual(self.finish(process), 0)
        self.assertEqual(self.wait_text(notepad, "best regards"), "best regards")

    def test_access_key_chooses_a_top_level_item(self):
        process, notepad, _ = self.open_menu(400, 300)
        self.keys("d")
        self.assertEqual(self.finish(process), 0)
        self.assertEqual(self.wait_text(notepad, "today"), "today")

    def test_escape_ends_the_run_with_exit_code_0_and_no_action(self):
        process, notepad, _ = self.open_menu(350, 250)
        self.keys("Escape")
        self.assertEqual(self.finish(process), 0)
        self.assertEqual(self.text_settled(notepad), "")

    def test_click_outside_the_menu_ends_the_run_with_exit_code_0(self):
        process, notepad, menu = self.open_menu(350, 250)
        left, top, right, bottom = menu.rect
        self.move_pointer(right + 100, bottom + 100)
        self.session.x("xdotool", "click", "1")
        self.assertEqual(self.finish(process), 0)
        self.assertEqual(self.text_settled(notepad), "")

    def test_near_the_bottom_right_corner_the_menu_is_moved_onto_the_screen(self):
        x, y = SCREEN_WIDTH - 5, SCREEN_HEIGHT - 5
        process, _, menu = self.open_menu(x, y)
        self.screenshot("menu-near-corner")
        left, top, right, bottom = menu.rect
        # Wine pushes the menu back against the edges; Windows flips it to the other side of
        # the pointer. Either way all of it is on the screen, up and left of where it would
        # have opened.
        self.assertGreaterEqual(left, 0)
        self.assertGreaterEqual(top, 0)
        self.assertLessEqual(right, SCREEN_WIDTH)
        self.assertLessEqual(bottom, SCREEN_HEIGHT)
        self.assertLess(left, x)
        self.assertLess(top, y)
        self.keys("Escape")
        self.assertEqual(self.finish(process), 0)

    def test_a_menu_with_nothing_to_choose_ends_with_exit_code_0(self):
        cases = {
            "blank lines only": "\r\n   \r\n",
            "separators only": "---\n",
        }
        for name, menu in cases.items():
            with self.subTest(name):
                folder = self.program_folder({"notepad.pop": menu})
                self.start_notepad()
                process = self.start_quickpick(folder)
                # Either the program ends on its own, or the system shows the empty menu and
                # Escape closes it; Escape is sent again only while the menu is still up.
                winehost.wait_until(lambda: process.poll() is not None or
                                    self.visible_windows("#32768"), WAIT_SECONDS, interval=0.1,
                                    what="the run's end or its menu")
                if process.poll() is None:
                    self.screenshot(f"nothing-to-choose-{name.replace(' ', '-')}")
                    winehost.wait_until(lambda: self.escape_until_gone(process), WAIT_SECONDS,
                                        interval=0, what="the menu closed by Escape")
                self.assertEqual(self.finish(process), 0)
                self.session.run("taskkill", "/f", "/im", "notepad.exe", timeout=30)
                self.wait_no_window("Notepad")

    def escape_until_gone(self, process):
        """Sends Escape and gives the run a moment to end: true once it has ended."""
        if process.poll() is None:
            self.keys("Escape")
        try:
            process.wait(timeout=MENU_KEY_SECONDS)
        except subprocess.TimeoutExpired:
            return False
        return True
