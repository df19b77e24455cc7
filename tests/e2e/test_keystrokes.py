"""Keystroke scripts chosen from the real menu and typed into Wine's notepad.

The virtual display's stock US keymap also puts "(" and ")" alone on two keypad keys, and
Wine's layout then has no key for either character (VkKeyScanExW gives -1; on Windows they
are Shift with 9 and with 0). The keymap is left as it is: characters the layout has no key
for are sent as Unicode input, so the parentheses of the plain-text entry must come out right
all the same.
"""
import os

from e2e import Scenario, winehost

MENU = "\r\n".join([
    "&Plain=Hello, world; (a+b) is 1.5 - 2/3? 'yes' \"no\" 100% #1 @home!",
    "&Lines=one{ENTER}two{TAB}three{RETURN}four",
    "&Capitals=ABC Def {Shift}ghi{SHIFTUP}j",
    "&Editing=abcd{BACKSPACE}{LEFT}{LEFT}X{END}!",
    "&Replace={Ctrl}{A}{CONTROLUP}replaced",
    "&Sum=1+2=3",
    "&Brace=a}b{}c{nope}d",
    "Ctrl &down=x{Ctrl}",
    "Shift d&own={Shift}y",
    "&Gone=never typed",
]) + "\r\n"


class Keystrokes(Scenario):
    def setUp(self):
        super().setUp()
        self.program_folder({"default.pop": MENU})

    def choose(self, key, notepad_args=()):
        """Starts quickpick.exe with notepad in front and picks the entry with access key
        `key`; returns notepad's window and the exit code."""
        notepad = self.start_notepad(*notepad_args)
        process = self.start_quickpick()
        self.wait_menu()
        self.keys(key)
        return notepad, self.wait_exit(process)

    def check_typed(self, key, expected, notepad_args=()):
        notepad, code = self.choose(key, notepad_args)
        self.assertEqual(code, 0)
        self.assertEqual(self.wait_text(notepad, expected), expected)
        self.screenshot(self.id().split(".")[-1])
        return notepad

    def modifier_keys(self):
        return self.probe("keys")[1].strip()

    def test_plain_text_with_spaces_and_punctuation(self):
        self.check_typed("p", "Hello, world; (a+b) is 1.5 - 2/3? 'yes' \"no\" 100% #1 @home!")

    def test_enter_return_and_tab(self):
        self.check_typed("l", "one\r\ntwo\tthree\r\nfour")

    def test_capitals_with_their_own_shift_and_under_a_shift_token(self):
        self.check_typed("c", "ABC Def GHIj")

    def test_backspace_and_cursor_keys_edit_what_was_typed(self):
        # "abcd", d rubbed out, the cursor two to the left (after "a"), X typed there, then
        # the end of the line.
        self.check_typed("e", "aXbc!")

    def test_select_all_then_text_replaces_everything(self):
        document = os.path.join(self.folder, "old.txt")
        with open(document, "wb") as f:
            f.write(b"old line one\r\nold line two")
        self.check_typed("r", "replaced", [self.session.windows_path(document)])
        self.assertEqual(self.modifier_keys(), "alt=0 ctrl=0 shift=0")

    def test_only_the_first_equals_sign_ends_the_label(self):
        self.check_typed("s", "1+2=3")

    def test_closing_brace_is_typed_and_unknown_tokens_send_nothing(self):
        self.check_typed("b", "a}bcd")

    def test_modifiers_left_down_by_a_script_are_released(self):
        for key, expected in (("d", "x"), ("o", "Y")):
            with self.subTest(key=key):
                self.check_typed(key, expected)
                self.assertEqual(self.modifier_keys(), "alt=0 ctrl=0 shift=0")
                self.session.run("taskkill", "/f", "/im", "notepad.exe", timeout=30)
                self.wait_no_window("Notepad")

    def test_a_script_of_15_mib_on_one_line_is_walked_to_its_end(self):
        # Unknown tokens send nothing, so the program reads, keeps and translates a line of
        # 15 MiB (within the 16 MiB limit) while notepad gets only the text at its end.
        head, tail = "&Long=", "done\r\n"
        count = ((15 << 20) - len(head) - len(tail)) // len("{x}")
        self.program_folder({"default.pop": head + "{x}" * count + tail})
        self.check_typed("l", "done")

    def test_target_closed_while_the_menu_is_open_is_reported(self):
        notepad = self.start_notepad()
        process = self.start_quickpick()
        self.wait_menu()
        self.probe("close", notepad.hwnd)
        # Wine hides a closing window at once and destroys it a moment later: only a window
        # that no longer exists at all counts as closed.
        winehost.wait_until(lambda: notepad.hwnd not in {w.hwnd for w in self.windows()}, 15,
                            interval=0.1, what="notepad's window destroyed")
        self.assertTrue(self.visible_windows("#32768"), "the menu closed with notepad")
        self.keys("g")
        caption, statics, buttons = self.wait_message_box()
        self.screenshot("no-keystroke-sent")
        self.assertEqual((caption, statics, buttons), ("Error", ["No Keystroke Sent!!!"], ["OK"]))
        self.probe("press-ok")
        self.assertEqual(self.wait_exit(process), 0)
