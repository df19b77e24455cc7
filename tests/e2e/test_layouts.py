"""Typing on a keyboard layout without Latin letters: the virtual display's X keymap switched to
Russian, on which Wine's layout has no key for `a`..`z` (VkKeyScanExW gives -1), as a Russian
layout on Windows has none.

The keymap is switched inside each test and put back before the test ends, whatever happens:
the display's keymap is dumped first, restored by the rules, model and layout it was made from
(`setxkbmap -query`), and a fresh dump must equal the first byte for byte. Loading the dump
itself back (`xkbcomp FILE :N`) is not exact: the server's copy then has other component names
and drops two redundant type entries. Wine follows a keymap change within about half a second;
the tests wait for it by asking a new process for the key of `a` until the answer changes.
"""
import contextlib
import filecmp
import os
import subprocess

from e2e import WAIT_SECONDS, Scenario, winehost

# VkKeyScanExW's answer for `a` on the stock US keymap, and for a character without a key.
US_KEY_OF_A = 0x0041
NO_KEY = 0xFFFF

# The first entry is picked with Enter: its access key could not be typed on this keymap.
MENU = "\r\n".join([
    "&Replace={Ctrl}a{CONTROLUP}\u0416",  # Ж
    "&Other=never typed",
]) + "\r\n"


class RussianLayout(Scenario):
    # --- the display's keymap ---------------------------------------------------------------

    def dump_keymap(self, path):
        subprocess.run(["xkbcomp", "-xkb", f":{self.session.display}", path], check=True,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=30)

    def keymap_names(self):
        """The rules, model, layout, variant and options the display's keymap was made from,
        as setxkbmap arguments."""
        query = self.session.x("setxkbmap", "-display", f":{self.session.display}", "-query")
        fields = {}
        for line in query.splitlines():
            name, _, value = line.partition(":")
            fields[name.strip()] = value.strip()
        arguments = []
        for name in ("rules", "model", "layout", "variant"):
            if fields.get(name):
                arguments += [f"-{name}", fields[name]]
        # An empty -option first clears the options the Russian keymap may have brought.
        arguments += ["-option", ""]
        if fields.get("options"):
            arguments += ["-option", fields["options"]]
        return arguments

    def set_keymap(self, *arguments):
        subprocess.run(["setxkbmap", "-display", f":{self.session.display}", *arguments],
                       check=True, stdin=subprocess.DEVNULL, timeout=30)

    def key_of(self, code_point):
        """VkKeyScanExW's answer for `code_point` in a Windows process started now."""
        code, out = self.probe("key-of", f"{code_point:x}")
        self.assertEqual(code, 0)
        return int(out.strip(), 16)

    def wait_key_of(self, code_point, expected):
        winehost.wait_until(lambda: self.key_of(code_point) == expected, WAIT_SECONDS,
                            interval=0.1, what=f"Wine's key for U+{code_point:04X} to be "
                            f"{expected:04x}")

    @contextlib.contextmanager
    def russian_keymap(self):
        """The display's keymap is Russian inside the block and exactly as before after it."""
        before = os.path.join(self.folder, "before.xkb")
        after = os.path.join(self.folder, "after.xkb")
        self.dump_keymap(before)
        names = self.keymap_names()
        self.assertEqual(self.key_of(ord("a")), US_KEY_OF_A, "the test display's keymap is not "
                         "the stock US one")
        try:
            self.set_keymap("ru")
            self.wait_key_of(ord("a"), NO_KEY)
            yield
        finally:
            self.set_keymap(*names)
            self.dump_keymap(after)
            self.assertTrue(filecmp.cmp(before, after, shallow=False),
                            f"the display's keymap was not restored: compare {before} {after}")
            self.wait_key_of(ord("a"), US_KEY_OF_A)

    # --- the tests --------------------------------------------------------------------------

    def key_events(self, script):
        """The events qp_probe's translation over the real layout gives for `script`, without
        the scan codes (Wine gives the Latin letter keys made-up ones on this keymap)."""
        code, out = self.probe("key-events", script)
        self.assertEqual(code, 0)
        return [" ".join(line.split()[:2]) if not line.startswith("char") else line.strip()
                for line in out.splitlines()]

    def test_held_ctrl_or_alt_sends_a_latin_letter_or_digit_on_its_own_key(self):
        cases = [
            ("Ctrl with c: the C key, what Ctrl+C is read from",
             "{Ctrl}c{CONTROLUP}", ["press 11", "press 43", "release 43", "release 11"]),
            ("Alt with a digit: the layout's own 1 key (this keymap has the digits)",
             "{Alt}1{ALTUP}",
             ["press 12", "press 31", "release 31", "release 12"]),
            ("Ctrl with a capital: Shift and the key", "{Ctrl}C{CONTROLUP}",
             ["press 11", "press 10", "press 43", "release 43", "release 10", "release 11"]),
            ("no modifier held: the letter itself, as Unicode input", "c",
             ["char 63 press", "char 63 release"]),
        ]
        with self.russian_keymap():
            self.assertEqual(self.key_of(ord("c")), NO_KEY)
            for what, script, expected in cases:
                with self.subTest(what):
                    self.assertEqual(self.key_events(script), expected)

    def test_ctrl_a_then_a_cyrillic_letter_replaces_notepads_whole_text(self):
        self.program_folder({"default.pop": MENU.encode("utf-8")})
        document = os.path.join(self.folder, "old.txt")
        with open(document, "wb") as f:
            f.write(b"old line one\r\nold line two")
        with self.russian_keymap():
            notepad = self.start_notepad(self.session.windows_path(document))
            old = "old line one\r\nold line two"
            self.assertEqual(self.wait_text(notepad, old), old)
            process = self.start_quickpick()
            self.wait_menu()
            self.keys("Return")
            self.assertEqual(self.wait_exit(process), 0)
            typed = self.wait_text(notepad, "\u0416", read=self.text_utf8)
            self.screenshot("russian-replace")
            self.assertEqual(typed, "\u0416")
            self.assertEqual(self.probe("keys")[1].strip(), "alt=0 ctrl=0 shift=0")
