"""Keystroke scripts picked from the real menu and typed into the key log window: plain text,
every token, capitals under {Shift}, modifiers a script leaves down, Caps Lock on, and a user
still holding Ctrl when the pick is made."""
from x11e2e import Scenario, read_events, wait_text

ENTRIES = {
    "&plain": ("Hello, world; (a+b) is 1.5 - 2/3? 'yes' \"no\" 100% #1 @home!",
               "Hello, world; (a+b) is 1.5 - 2/3? 'yes' \"no\" 100% #1 @home!"),
    "&lines": ("one{ENTER}two{TAB}three{RETURN}four", "one\ntwo\tthree\nfour"),
    "&editing": ("abcd{BACKSPACE}{LEFT}{LEFT}X{END}!", "aXbc!"),
    "&home and delete": ("xyz{HOME}{DELETE}", "yz"),
    "&up and down": ("ab{ENTER}cd{UP}{END}1{DOWN}2", "ab1\ncd2"),
    "&replace all": ("old{Ctrl}{A}{CONTROLUP}new", "new"),
    "&braces": ("a}b{}c{nope}{Enter}d", "a}bcd"),
    "&1 unclosed brace": ("a{b", "a{b"),
    "&capitals": ("ABC Def {Shift}ghi{SHIFTUP}j", "ABC Def GHIj"),
    "&sum": ("1+2=3", "1+2=3"),
}
# Keys that type nothing into a text view, seen by their keysyms.
NAMED = ("{F1}{F2}{F3}{F4}{F5}{F6}{F7}{F8}{F9}{F10}{F11}{F12}{INSERT}{INSERT}{ESCAPE}{PAGEUP}"
         "{PAGEDOWN}{PRINTSCREEN}{A}{D}{T}{V}{X}")
# GDK names Prior and Next by their other names.
NAMED_KEYSYMS = [f"F{n}" for n in range(1, 13)] + ["Insert", "Insert", "Escape", "Page_Up",
                                                    "Page_Down", "Print", "a", "d", "t", "v",
                                                    "x"]
MODIFIER_NAMES = {"Shift_L", "Shift_R", "Control_L", "Control_R", "Alt_L", "Alt_R",
                  "ISO_Level3_Shift", "Caps_Lock"}
SHIFT, LOCK, CONTROL = 1, 2, 4
# Characters that the keypad has as well as the main keys.
ARITHMETIC = "2*3+1-4/5"


def presses(log, skip_modifiers=True):
    return [e for e in read_events(log) if e["event"] == "press"
            and not (skip_modifiers and e["name"] in MODIFIER_NAMES)]


class Keystrokes(Scenario):
    def setUp(self):
        super().setUp()
        lines = [f"{label}={script}" for label, (script, _) in ENTRIES.items()]
        lines += ["&named keys=" + NAMED, "ctrl &down=x{Ctrl}", "shift d&own={Shift}y",
                  "alt do&wn={Alt}", "wai&t=waited", "caps &9=Hello World 1!",
                  f"&keypad signs={ARITHMETIC}"]
        self.write_menus({"default.pop": "\n".join(lines) + "\n"})
        self.session.move_pointer(300, 200)

    def test_each_script_arrives_as_its_text(self):
        for label, (script, expected) in ENTRIES.items():
            with self.subTest(script):
                window, read, _ = self.keylog()
                key = label[label.index("&") + 1]
                self.assertEqual(self.pick(key, window), 0)
                self.assertEqual(wait_text(read, expected), expected)
                self.session.end_processes(self.started)

    def test_named_tokens_press_their_keys(self):
        window, read, log = self.keylog()
        self.assertEqual(self.pick("n", window), 0)
        self.assertEqual(wait_text(read, "adtvx"), "adtvx")
        self.assertEqual([e["name"] for e in presses(log)], NAMED_KEYSYMS)

    def test_capitals_under_a_shift_token_have_shift_and_no_shift_of_their_own(self):
        window, read, log = self.keylog()
        self.assertEqual(self.pick("c", window), 0)
        self.assertEqual(wait_text(read, "ABC Def GHIj"), "ABC Def GHIj")
        shifted = [(e["text"], bool(e["state"] & SHIFT)) for e in presses(log)]
        self.assertEqual(shifted[-4:], [("G", True), ("H", True), ("I", True), ("j", False)])

    def test_modifiers_a_script_leaves_down_are_released(self):
        cases = [("d", "x", "Control_L"), ("o", "Y", "Shift_L"), ("w", "", "Alt_L")]
        for key, expected, modifier in cases:
            with self.subTest(modifier):
                window, read, log = self.keylog()
                self.assertEqual(self.pick(key, window), 0)
                self.assertEqual(wait_text(read, expected), expected)
                self.assertEqual(self.session.keys_down(), [])
                self.assertIn(modifier, [e["name"] for e in read_events(log)
                                         if e["event"] == "release"])
                self.session.end_processes(self.started)

    def test_with_caps_lock_on_the_text_comes_out_as_written_and_caps_lock_stays_on(self):
        window, read, log = self.keylog()
        self.session.keys("Caps_Lock")
        try:
            self.assertEqual(self.pick("9", window), 0)
            self.assertEqual(wait_text(read, "Hello World 1!"), "Hello World 1!")
            self.session.keys("z")
            self.assertEqual(wait_text(read, "Hello World 1!Z"), "Hello World 1!Z")
            self.assertTrue(presses(log)[-1]["state"] & LOCK, "Caps Lock is still on")
        finally:
            self.session.keys("Caps_Lock")

    def test_digits_and_signs_are_typed_on_the_main_keys_not_the_keypad(self):
        # The keypad's keys would not do: with Num Lock on, Shift turns its digits back into
        # cursor keys, and in xterm's application keypad mode its signs send escape sequences.
        cases = [
            ("key log, Num Lock on", self.keylog, True),
            ("xterm, application keypad", lambda: self.xterm(application_keypad=True), False),
        ]
        for name, start, num_lock in cases:
            with self.subTest(name):
                started = start()
                window, read = started[:2]
                if num_lock:
                    self.session.keys("Num_Lock")
                try:
                    self.assertEqual(self.pick("k", window), 0)
                    self.assertEqual(wait_text(read, ARITHMETIC), ARITHMETIC)
                finally:
                    if num_lock:
                        self.session.keys("Num_Lock")
                if len(started) > 2:
                    keypad = [e["name"] for e in presses(started[2])
                              if e["name"].startswith("KP_")]
                    self.assertEqual(keypad, [], "typed on the keypad")
                self.session.end_processes(self.started)

    def test_typing_waits_while_the_user_still_holds_ctrl(self):
        window, read, log = self.keylog()
        process, probe_log = self.start_quickpick()
        menu = self.wait_menu(probe_log)
        item = next(i for i in menu["items"] if i["text"] == "wait")
        x, y = menu["x"] + menu["w"] // 2, menu["y"] + item["y"] + item["h"] // 2
        # The user clicks the entry with Ctrl held, and lets Ctrl go half a second later:
        # within the second that typing waits for.
        self.session.x("xdotool", "keydown", "Control_L", "mousemove", str(x), str(y),
                       "click", "1", "sleep", "0.5", "keyup", "Control_L")
        self.assertEqual(self.wait_exit(process), 0)
        self.assertEqual(wait_text(read, "waited"), "waited")
        events = read_events(log)
        release = next(i for i, e in enumerate(events)
                       if e["event"] == "release" and e["name"] == "Control_L")
        typed = [i for i, e in enumerate(events) if e["event"] == "press" and e["text"]]
        self.assertGreater(typed[0], release, "the first key came after Ctrl was let go")
        self.assertFalse([e for e in events if e["event"] == "press" and e["text"]
                          and e["state"] & CONTROL])
