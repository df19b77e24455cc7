"""Menu files with characters beyond ASCII: UTF-8 without and with a byte-order mark, and
ANSI (code page 1252), shown in the menu and typed into Wine's notepad.

The edit text is read back as UTF-16 (qp_probe text-utf8), so characters outside the ANSI
code page compare as they are. Wine does not let another process read a menu's items, so
the labels are kept as screenshots of the open menus (tests/win32/popup_menu_test.cpp reads
them back in-process).
"""
from e2e import Scenario

GREETING = "Grüße, José — 5 € 😀"
# What code page 1252 holds of it: everything but the emoji.
GREETING_1252 = "Grüße, José — 5 €"

class Unicode(Scenario):
    def open_menu(self, menu_bytes, shot):
        """Writes default.pop, starts quickpick.exe with notepad in front and waits for the
        menu; returns notepad's window and the quickpick process."""
        self.program_folder({"default.pop": menu_bytes})
        notepad = self.start_notepad()
        process = self.start_quickpick()
        self.menu = self.wait_menu()
        self.screenshot(shot)
        return notepad, process

    def pick_and_read(self, menu_bytes, shot, expected):
        notepad, process = self.open_menu(menu_bytes, shot)
        self.keys("g")
        self.assertEqual(self.wait_exit(process), 0)
        return self.wait_text(notepad, expected, read=self.text_utf8)

    def test_utf8_without_mark_shows_and_types_every_character(self):
        menu = f"&{GREETING}={GREETING}\r\n---\r\nPlain=x\r\n".encode("utf-8")
        typed = self.pick_and_read(menu, "utf8-menu", GREETING)
        self.assertEqual(typed, GREETING)

    def test_ansi_file_shows_and_types_what_code_page_1252_holds(self):
        menu = f"&{GREETING_1252}={GREETING_1252}\r\n".encode("cp1252")
        typed = self.pick_and_read(menu, "ansi-menu", GREETING_1252)
        self.assertEqual(typed, GREETING_1252)

    def test_utf8_mark_before_a_submenu_on_the_first_line(self):
        # Without the mark dropped, the first line would be an item, not a submenu, and "s"
        # would open nothing.
        menu = "\ufeff>&Süß\r\n&Inner=inside\r\n<\r\n&Top=top\r\n".encode("utf-8")
        notepad, process = self.open_menu(menu, "utf8-mark-menu")
        self.keys("s")
        self.wait_submenu(self.menu)
        self.screenshot("utf8-mark-submenu")
        self.keys("i")
        self.assertEqual(self.wait_exit(process), 0)
        self.assertEqual(self.wait_text(notepad, "inside", read=self.text_utf8), "inside")
