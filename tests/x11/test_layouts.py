"""Characters and layouts: AltGr characters on a German layout, characters the keymap has no
key for typed into xterm, mousepad and the key log window, and a long mixed script; every
test also checks (in tearDown) that the keymap is what it was before."""
import os
import signal

from mixed_text import CYRILLIC_CAPITALS, IN_KEYMAP, mixed_text
from x11e2e import WAIT_SECONDS, Scenario, read_events, wait_text, wait_until

LONG = mixed_text()
OUTSIDE = "Жé😀 Grüße — 5 €"
# More characters outside the keymap than one keymap change carries.
SLOW = mixed_text(400) + " " + CYRILLIC_CAPITALS


def presses(log):
    return [e for e in read_events(log) if e["event"] == "press"]


CONTROL = 4
# Keycodes of the evdev keymap: the key right of L on a pc105 keyboard, and the keys where a
# QWERTY keyboard has its q and its a.
APOSTROPHE_KEY, Q_KEY, A_KEY = 48, 24, 38


def chunks_of(text, spare, levels=2):
    """How many chunks of borrowed keycodes typing `text` takes with `spare` spare keycodes of
    `levels` levels each: a character outside the keymap that is new to a full chunk begins the
    next one."""
    chunks, bound = 1, set()
    for character in text:
        if character not in IN_KEYMAP and character not in bound:
            if len(bound) == spare * levels:
                chunks, bound = chunks + 1, set()
            bound.add(character)
    return chunks


def spare_keycodes(core_dump):
    """Keycodes without any symbol in a `qp_xtool keymap` dump."""
    return {int(line.split(":")[0]) for line in core_dump.splitlines()
            if line[0].isdigit() and set(line.split(":")[1].split()) == {"0x0"}}


class Outside(Scenario):
    def setUp(self):
        super().setUp()
        self.write_menus({"default.pop": f"&Outside={OUTSIDE}\n&Long={LONG}\n"
                                         f"&Slow={SLOW}\n"})
        self.session.move_pointer(300, 200)

    def test_characters_outside_the_keymap_arrive_exactly_in_each_application(self):
        cases = [
            ("xterm", self.xterm),
            ("mousepad", self.mousepad),
            ("key log", lambda: self.keylog()[:2]),
        ]
        for name, start in cases:
            with self.subTest(name):
                window, read = start()
                self.assertEqual(self.pick("o", window), 0)
                self.assertEqual(wait_text(read, OUTSIDE), OUTSIDE)
                self.session.end_processes(self.started)

    def test_a_long_script_with_a_fifth_outside_the_keymap_arrives_exactly(self):
        cases = [
            ("xterm", self.xterm),
            ("key log", lambda: self.keylog()[:2]),
            ("mousepad", self.mousepad),
        ]
        for name, start in cases:
            with self.subTest(name):
                window, read = start()
                self.assertEqual(self.pick("l", window), 0)
                self.assertEqual(wait_text(read, LONG), LONG)
                self.session.end_processes(self.started)


    def test_a_slow_application_that_keeps_answering_gets_every_character(self):
        # The key log window takes 5 ms over each key event: the pings along a chunk come back
        # a third of a second apart, each once the window has read the keys before it, and it
        # reads a chunk's keys for over a second. Each binding has to stay until then: the
        # window fetches the keymap when it reaches a chunk's change, from what the server
        # holds at that time, so a change made early gives a later chunk's characters
        # nothing or the wrong symbols.
        chunks = chunks_of(SLOW, len(spare_keycodes(self.keymap_before["core"])))
        self.assertGreater(chunks, 1)
        window, read, log = self.keylog(slow_ms=5)
        self.assertEqual(self.pick("s", window), 0)
        self.assertEqual(wait_text(read, SLOW), SLOW)
        keys = [e for e in read_events(log) if e["event"] in ("press", "release")]
        self.assertGreater(keys[-1]["ms"] - keys[0]["ms"], 1000 * chunks,
                           "over a second a chunk")

    def test_a_hung_application_does_not_hold_up_the_run(self):
        # The key log window stops reading its events: its answers to the pings never come.
        window, read, _ = self.keylog()
        keylog = self.session.processes[-1]
        self.session.wait_active(window)
        process, probe_log = self.start_quickpick()
        self.wait_menu(probe_log)
        os.kill(keylog.pid, signal.SIGSTOP)
        try:
            self.session.keys("l")
            self.assertEqual(self.wait_exit(process), 0)
        finally:
            os.kill(keylog.pid, signal.SIGCONT)
        # Awake again, it gets every key (whatever the keymap then makes of them).
        wait_until(lambda: len(read()) >= len(LONG) * 4 // 5, WAIT_SECONDS, what="the keys read")


class German(Scenario):
    """The server's keymap is switched to a German layout while it runs, as a user would."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.layout = cls.session.layout()
        cls.session.set_layout({**cls.layout, "layout": "de"})

    @classmethod
    def tearDownClass(cls):
        cls.session.set_layout(cls.layout)
        super().tearDownClass()

    def test_altgr_characters_are_typed_with_their_keys(self):
        # A "{" types itself only with no "}" after it, so it comes last.
        text = "@€}[]\\|~{"
        self.write_menus({"default.pop": f"&AltGr=a{text}\n"})
        self.session.move_pointer(300, 200)
        spare = spare_keycodes(self.keymap_before["core"])
        for name, start in (("key log", self.keylog), ("xterm", self.xterm)):
            with self.subTest(name):
                started = start()
                window, read = started[:2]
                self.assertEqual(self.pick("a", window), 0)
                self.assertEqual(wait_text(read, "a" + text), "a" + text)
                if name == "key log":
                    typed = presses(started[2])
                    self.assertIn("ISO_Level3_Shift", [e["name"] for e in typed])
                    borrowed = [e["text"] for e in typed if e["keycode"] in spare]
                    self.assertEqual(borrowed, [], "typed on borrowed keycodes")
                self.session.end_processes(self.started)

    def test_letters_that_swap_places_on_a_german_keyboard_come_out_right(self):
        text = "yzYZ äöüß ÄÖÜ"
        self.write_menus({"default.pop": f"&Swap={text}\n"})
        self.session.move_pointer(300, 200)
        window, read, _ = self.keylog()
        self.assertEqual(self.pick("s", window), 0)
        self.assertEqual(wait_text(read, text), text)

    def test_typing_waits_while_the_user_still_holds_altgr(self):
        # The user's AltGr is the right Alt key (<RALT>, keycode 108 of the evdev keymap), not
        # the lowest keycode that carries ISO_Level3_Shift; held, it would make the q an @.
        altgr = "108"
        self.write_menus({"default.pop": "&wait=q\n"})
        self.session.move_pointer(300, 200)
        window, read, log = self.keylog()
        self.session.wait_active(window)
        process, probe_log = self.start_quickpick()
        menu = self.wait_menu(probe_log)
        item = next(i for i in menu["items"] if i["text"] == "wait")
        x, y = menu["x"] + menu["w"] // 2, menu["y"] + item["y"] + item["h"] // 2
        # Let go half a second after the click: within the second that typing waits for.
        self.session.x("xdotool", "keydown", altgr, "mousemove", str(x), str(y), "click", "1",
                       "sleep", "0.5", "keyup", altgr)
        self.assertEqual(self.wait_exit(process), 0)
        self.assertEqual(wait_text(read, "q"), "q")
        events = read_events(log)
        release = next(i for i, e in enumerate(events)
                       if e["event"] == "release" and e["keycode"] == int(altgr))
        typed = [i for i, e in enumerate(events) if e["event"] == "press" and e["text"]]
        self.assertGreater(typed[0], release, "the q came after AltGr was let go")


class OnLayout(Scenario):
    """The server's keymap is made from the layouts LAYOUTS while it runs, as a user would."""
    LAYOUTS = "us"

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.layout = cls.session.layout()
        cls.session.set_layout({**cls.layout, "layout": cls.LAYOUTS})

    @classmethod
    def tearDownClass(cls):
        cls.session.set_layout(cls.layout)
        super().tearDownClass()


class British(OnLayout):
    LAYOUTS = "gb"

    def test_at_is_shift_with_the_apostrophe_key_also_under_a_held_shift(self):
        # AltGr+q is an @ as well, but with a held Shift it is an Omega.
        self.write_menus({"default.pop": "&at=a@{SHIFTDOWN}@{SHIFTUP}\n"})
        self.session.move_pointer(300, 200)
        window, read, log = self.keylog()
        self.assertEqual(self.pick("a", window), 0)
        self.assertEqual(wait_text(read, "a@@"), "a@@")
        keys = [e["keycode"] for e in presses(log) if e["text"] == "@"]
        self.assertEqual(keys, [APOSTROPHE_KEY, APOSTROPHE_KEY])


class FrenchAndEnglish(OnLayout):
    """Two layouts in one keymap, French in the first group: a letter key of a shortcut is
    the one with the letter in the group in use."""
    LAYOUTS = "fr,us"

    def test_ctrl_a_is_on_the_a_key_of_the_layout_in_use(self):
        # The t of the pick is on the same key in both layouts.
        self.write_menus({"default.pop": "&test={Ctrl}{A}\n"})
        self.session.move_pointer(300, 200)
        cases = [("fr in use: the AZERTY a key", 0, Q_KEY),
                 ("us in use: the QWERTY a key", 1, A_KEY)]
        for name, group, keycode in cases:
            with self.subTest(name):
                self.session.lock_group(group)
                try:
                    window, _, log = self.keylog()
                    self.assertEqual(self.pick("t", window), 0)
                    # Every script ends with the release of Ctrl.
                    wait_until(lambda: any(e["event"] == "release" and e["name"] == "Control_L"
                                           for e in read_events(log)),
                               WAIT_SECONDS, what="Ctrl released")
                finally:
                    self.session.lock_group(0)
                keys = [(e["name"], e["keycode"], bool(e["state"] & CONTROL))
                        for e in presses(log) if e["name"] != "Control_L"]
                self.assertEqual(keys, [("a", keycode, True)])
                self.session.end_processes(self.started)


class RussianAlone(OnLayout):
    """A keymap of Cyrillic letters and no Latin ones: a letter key of a shortcut has no key of
    its own, and an application must still see Ctrl with that letter."""
    LAYOUTS = "ru"

    def test_ctrl_a_selects_all_in_a_gtk_editor(self):
        self.write_menus({"default.pop": "old=old text\nreplace={Ctrl}{A}{CONTROLUP}REPLACED\n"})
        self.session.move_pointer(300, 200)
        window, read = self.mousepad()
        # Picked with the arrows: the access keys' Latin letters have no key here either.
        for keys, text in ((["Down", "Return"], "old text"),
                           (["Down", "Down", "Return"], "REPLACED")):
            self.session.wait_active(window)
            process, probe_log = self.start_quickpick()
            self.wait_menu(probe_log)
            self.session.keys(*keys)
            self.assertEqual(self.wait_exit(process), 0)
            self.assertEqual(wait_text(read, text), text)
