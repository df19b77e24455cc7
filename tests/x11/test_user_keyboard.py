"""The user's keyboard around a typing run: keys still held at the pick (Caps Lock made a Ctrl,
the access key that picked the entry), modifier locks of every kind (Shift Lock, a Caps Lock
bit with no Caps Lock key), and the focus taken elsewhere while a long script is typed. Every
test also checks (in tearDown) that keys, keymap and locks are as before."""
import subprocess

from mixed_text import CYRILLIC_CAPITALS, mixed_text
from x11e2e import WAIT_SECONDS, Scenario, read_events, wait_text, wait_until, xsession

SHIFT, LOCK, CONTROL = 1, 2, 4
# Keycodes of the evdev keymap: the Caps Lock key and the two Shift keys.
CAPS_KEY, LEFT_SHIFT_KEY, RIGHT_SHIFT_KEY = "66", "50", "62"
# More characters outside the keymap than one keymap change carries: typing goes in chunks.
SLOW = mixed_text(400) + " " + CYRILLIC_CAPITALS


def typed_presses(log):
    return [(i, e) for i, e in enumerate(read_events(log)) if e["event"] == "press" and e["text"]]


class OnKeymap(Scenario):
    """The server's keymap is made from a US layout with the XKB options OPTIONS while it runs,
    as a user's keyboard settings would make it."""
    OPTIONS = ""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.layout = cls.session.layout()
        cls.session.set_layout({**cls.layout, "layout": "us", "options": cls.OPTIONS})

    @classmethod
    def tearDownClass(cls):
        cls.session.set_layout(cls.layout)
        super().tearDownClass()

    def setUp(self):
        super().setUp()
        self.write_menus({"default.pop": "&hello=hello\n&Mixed=Hello 1\n"
                                         f"&Slow={SLOW}\n"})
        self.session.move_pointer(300, 200)

    def click_entry(self, window, text, before=(), after=()):
        """Starts quickpick over `window` and clicks its entry `text`, with the xdotool words
        `before` ahead of the click and `after` behind it; returns the exit code."""
        self.session.wait_active(window)
        process, probe_log = self.start_quickpick()
        menu = self.wait_menu(probe_log)
        item = next(i for i in menu["items"] if i["text"] == text)
        x, y = menu["x"] + menu["w"] // 2, menu["y"] + item["y"] + item["h"] // 2
        self.session.x("xdotool", *before, "mousemove", str(x), str(y), "click", "1", *after)
        return self.wait_exit(process)

    def click_entry_holding(self, key, text, hold_seconds):
        """Clicks the entry `text` over the key log window with the key `key` held and lets it
        go `hold_seconds` after the click; returns the key log's reader and log."""
        window, read, log = self.keylog()
        self.assertEqual(self.click_entry(window, text, ["keydown", key],
                                          ["sleep", str(hold_seconds), "keyup", key]), 0)
        return read, log

    def pick_under_lock(self, lock_keys, lock):
        """Locks `lock` with the user's keys `lock_keys` (xdotool key-down words), picks the
        entry "Hello 1", and checks that the text arrives exactly and the lock is as the user
        left it."""
        window, read, _ = self.keylog()
        self.session.x("xdotool", *lock_keys)
        try:
            locked = self.session.mods()["locked"]
            self.assertEqual(locked & lock, lock, "the user's keys locked it")
            # Clicked: under a lock the access key would be another character.
            self.assertEqual(self.click_entry(window, "Mixed"), 0)
            self.assertEqual(wait_text(read, "Hello 1"), "Hello 1")
            self.assertEqual(self.session.mods()["locked"], locked, "the lock as before")
        finally:
            self.session.lock_mods(lock, 0)


class CapsAsCtrl(OnKeymap):
    OPTIONS = "ctrl:nocaps"

    def test_caps_lock_made_a_ctrl_and_held_at_the_pick_types_no_shortcut(self):
        # Held, the Caps Lock key would make the h a Ctrl+H (a browser's history).
        read, log = self.click_entry_holding(CAPS_KEY, "hello", 0.5)
        self.assertEqual(wait_text(read, "hello"), "hello")
        events = read_events(log)
        release = next(i for i, e in enumerate(events)
                       if e["event"] == "release" and e["keycode"] == int(CAPS_KEY))
        typed = typed_presses(log)
        self.assertGreater(typed[0][0], release, "the first key came after Caps Lock was let go")
        self.assertEqual([e["text"] for _, e in typed if e["state"] & CONTROL], [])


class CapsWithCtrlModifier(CapsAsCtrl):
    # The Caps Lock key keeps its Caps_Lock keysym and carries the Control modifier.
    OPTIONS = "caps:ctrl_modifier"


class AccessKeyHeld(OnKeymap):
    def test_the_access_key_held_past_the_pause_still_types_its_letter(self):
        # A press of a keycode already down is no press at all: typed while the user still
        # holds the h that picked the entry, "hello" would lose its h.
        window, read, _ = self.keylog()
        self.session.wait_active(window)
        process, probe_log = self.start_quickpick()
        self.wait_menu(probe_log)
        self.session.x("xdotool", "keydown", "h", "sleep", "0.45", "keyup", "h")
        self.assertEqual(self.wait_exit(process), 0)
        self.assertEqual(wait_text(read, "hello"), "hello")


class ShiftLock(OnKeymap):
    OPTIONS = "caps:shiftlock"

    def test_under_shift_lock_the_text_comes_out_as_written_and_the_lock_stays(self):
        self.pick_under_lock(["key", CAPS_KEY], SHIFT)


class CapsLockBitWithoutCapsLockKey(OnKeymap):
    # Caps Lock's key is a Ctrl; both Shift keys together lock the Lock modifier.
    OPTIONS = "ctrl:nocaps,shift:both_capslock"

    def test_under_the_lock_bit_the_text_comes_out_as_written_and_the_lock_stays(self):
        both_shifts = ["keydown", LEFT_SHIFT_KEY, RIGHT_SHIFT_KEY, "keyup", RIGHT_SHIFT_KEY,
                       LEFT_SHIFT_KEY]
        self.pick_under_lock(both_shifts, LOCK)


class FocusTaken(OnKeymap):
    def test_typing_stops_once_another_window_takes_the_focus(self):
        # The key log window takes 5 ms over each key event, so each chunk of the script takes
        # over a second: long enough for another program to take the focus on the way.
        window, read, _ = self.keylog(slow_ms=5)
        self.session.wait_active(window)
        process, probe_log = self.start_quickpick()
        self.wait_menu(probe_log)
        self.session.keys("s")
        wait_until(read, WAIT_SECONDS, interval=0.01, what="typing begun")
        keeper = self.session.start([xsession.XTOOL, "keep-focus", "60000"],
                                    stdout=subprocess.PIPE)
        self.started.append(keeper)
        self.assertEqual(keeper.stdout.readline(), b"focused\n")
        box = self.wait_message(probe_log)
        self.assertEqual((box["title"], box["text"]), ("Error", "No Keystroke Sent!!!"))
        self.press_ok(box)
        self.assertEqual(self.wait_exit(process), 0)
        self.session.end_processes([keeper])
        self.assertEqual(keeper.stdout.read(), b"", "keys reached the window that took the focus")
        # A marker typed now comes right behind the last key the run sent.
        self.session.activate(window)
        self.session.keys("z")
        text = wait_until(lambda: (lambda t: t if t.endswith("z") else None)(read()),
                          WAIT_SECONDS, what="the marker")[:-1]
        self.assertTrue(SLOW.startswith(text), "what arrived is the script's beginning")
        self.assertLess(len(text), len(SLOW), "typing stopped")
