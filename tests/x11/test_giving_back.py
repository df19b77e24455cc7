"""What a run borrows comes back however it ends, and nothing else of the keyboard changes: a
layout switched while a long script types is the layout afterwards, a layout of one keyboard
device survives a run, and a run ended by a signal or a lost connection leaves no key down and
no keycode bound. Every test also checks (in tearDown) every keyboard's keymap and the keys."""
import signal

from x11e2e import RESIDENT_RIG, WAIT_SECONDS, Scenario, keymap_changes, wait_text, wait_until

# Characters no Latin layout has a key for, each typed on a borrowed keycode: a long run of
# them changes the keymap many times over (19 spare keycodes a chunk on Xvfb's keymap).
CJK = "".join(chr(0x4E00 + (i * 7) % 2500) for i in range(3000))
OUTSIDE = "Жé😀 Grüße — 5 € 中文"


class GivingBack(Scenario):
    def setUp(self):
        super().setUp()
        self.write_menus({"default.pop": f"&Cjk={CJK}\n&Held={{SHIFTDOWN}}{{Ctrl}}{CJK}\n"
                                         f"&Outside={OUTSIDE}\n"})
        self.session.move_pointer(300, 200)

    def start_pick(self, key, front):
        """Picks `key` over `front` and returns the running quickpick without waiting."""
        self.session.wait_active(front)
        process, probe_log = self.start_quickpick()
        self.wait_menu(probe_log)
        self.session.keys(key)
        return process

    def wait_borrowing(self):
        """Once a spare keycode carries a character of the run's."""
        wait_until(lambda: self.session.xtool("keymap") != self.keymap_before["core"],
                   WAIT_SECONDS, interval=0.02, what="a keycode borrowed")

    def assert_keymap(self, expected, what):
        now = self.session.keymap()
        self.assertEqual(sorted(now), sorted(expected), what)
        for part in expected:
            self.assertEqual(keymap_changes(expected[part], now[part]), [], f"{what} ({part})")

    def test_a_layout_switched_while_typing_is_the_layout_afterwards(self):
        names = self.session.layout()
        self.session.set_layout({**names, "layout": "de"})
        german = self.session.keymap()
        self.session.set_layout(names)
        self.assert_keymap(self.keymap_before, "the rig's way back to the first layout")
        window, read = self.xterm()
        process = self.start_pick("c", window)
        wait_until(lambda: len(read()) >= 200, WAIT_SECONDS, interval=0.02,
                   what="typing under way")
        self.session.set_layout({**names, "layout": "de"})
        self.assertEqual(self.wait_exit(process), 0)
        self.assert_keymap(german, "the keymap after the run is the German layout exactly")
        self.assertEqual(self.session.layout()["layout"], "de")
        self.session.set_layout(names)

    maxDiff = None

    def test_the_layout_of_one_keyboard_survives_runs_that_borrow_keycodes(self):
        # Xvfb has one keyboard device of its own besides the XTEST keyboard.
        (keyboard,) = [d for d, name in self.session.keyboards().items()
                       if not name.endswith("XTEST keyboard")]
        names = self.session.layout()
        layout_args = ["-rules", names.get("rules", "evdev"), "-model",
                       names.get("model", "pc105")]
        self.session.x("setxkbmap", "-device", str(keyboard), *layout_args, "-layout", "de")
        german = self.session.xkb_dump(keyboard)
        self.assertNotEqual(german, self.keymap_before[f"device {keyboard} "
                                                      f"{self.session.keyboards()[keyboard]}"])
        try:
            for name, start in [("xterm", self.xterm), ("mousepad", self.mousepad)]:
                with self.subTest(name):
                    window, read = start()
                    self.assertEqual(self.pick("o", window), 0)
                    self.assertEqual(wait_text(read, OUTSIDE), OUTSIDE)
                    self.assertEqual(keymap_changes(german, self.session.xkb_dump(keyboard)),
                                     [], "the keyboard's own layout")
                    self.session.end_processes(self.started)
        finally:
            self.session.x("setxkbmap", "-device", str(keyboard), *layout_args, "-layout",
                           names["layout"])

    def test_a_signal_mid_typing_gives_back_the_keys_and_keycodes_and_ends_the_program(self):
        if RESIDENT_RIG:
            self.skipTest("the signal goes to the process that types, not to the command")
        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            with self.subTest(sig.name):
                window, read = self.xterm()
                process = self.start_pick("h", window)
                wait_until(lambda: {"Shift_L", "Control_L"} <= {
                    k.split("=")[1] for k in self.session.keys_down()}, WAIT_SECONDS,
                    interval=0.02, what="the script's modifiers down")
                self.wait_borrowing()
                process.send_signal(sig)
                self.assertEqual(self.wait_exit(process), -sig)
                self.assertEqual(self.session.keys_down(), [], "keys left down")
                self.assert_keymap(self.keymap_before, "the keymap after the signal")
                self.session.end_processes(self.started)

    def test_a_connection_lost_mid_typing_gives_back_the_keys_and_keycodes(self):
        if RESIDENT_RIG:
            self.skipTest("the connection lost is the one of the process that types")
        window, read = self.xterm()
        # Caps Lock on: the run clears it while it types, and must lock it again through the
        # fresh connection too.
        self.session.xtool("lock-mods", "2", "2")
        process = self.start_pick("h", window)
        self.wait_borrowing()
        # A window of the program's own connection (GDK's client leader has its pid): killing
        # the client that made it closes the connection the keys go through.
        (own,) = wait_until(lambda: self.session.x("xdotool", "search", "--pid",
                                                   str(process.pid)).split()[:1],
                            WAIT_SECONDS, interval=0.02, what="a window of quickpick's")
        self.session.x("xkill", "-id", own)
        self.assertNotEqual(self.wait_exit(process), 0)
        self.assertIn("connection to the X server was lost", self.stderr)
        self.assertEqual(self.session.keys_down(), [], "keys left down")
        self.assert_keymap(self.keymap_before, "the keymap after the lost connection")
        locked = self.session.xtool("mods")
        self.session.xtool("lock-mods", "2", "0")  # as the test found it, before the harness looks
        self.assertIn("locked 0x02", locked, "Caps Lock not locked again")
