"""quickpick under GNOME Shell with its extension: which menu file it reads over the window in
front (the executable from the window's pid, then the app id, then default.pop), the menu at
the pointer as the shell's own screenshot shows it, access keys, Escape, every character typed
exactly (through the input method where the window takes text from it, else through the
clipboard, which is put back), and the extension turning away every program but the allowed
one."""
import os
import shutil
import subprocess
import unittest

import gnomesession
import test_kwin_menus as kwin_cases
from gnomee2e import GnomeScenario, wait_probe, wait_text
from mixed_text import mixed_text
from wle2e import ARTIFACTS

# The menu files of the lookup order and the menu of the KWin tests: the same cases.
FILES, MENU, RENAMED = kwin_cases.FILES, kwin_cases.MENU, kwin_cases.RENAMED
TEXT = "Grüße — 5 € Ж 😀"


class GnomeMenus(GnomeScenario):
    renamed_keylog = kwin_cases.KWinMenus.renamed_keylog

    def menu_labels(self, files, env=None):
        return [(item["label"], item["access_key"])
                for item in self.open_menu(files, env)["items"]]

    def test_the_first_file_that_exists_in_the_lookup_order_gives_the_menu(self):
        read = self.renamed_keylog()
        cases = [
            ("the executable's name first", FILES, ("From process", "p")),
            ("then the app id", {k: v for k, v in FILES.items() if k != RENAMED + ".pop"},
             ("From app id", "a")),
            ("then default.pop", {"default.pop": FILES["default.pop"]}, ("From default", "d")),
        ]
        for name, files, label in cases:
            with self.subTest(name):
                self.assertEqual(self.menu_labels(files), [label])
        self.assert_nothing_typed(read)

    def test_the_menu_opens_at_the_pointer(self):
        _, read, _ = self.keylog()
        self.write_menus({"default.pop": MENU})
        x, y = 300, 200
        self.session.move_pointer(x, y)
        before = self.session.color(x + 40, y + 25)
        process, _ = self.start_quickpick()
        menu = self.wait_menu()
        # The menu's box (its shadow and rounded border included) starts at the pointer.
        self.assertTrue(x - 2 <= menu["x"] <= x + 16 and y - 2 <= menu["y"] <= y + 16, menu)
        self.assertGreater(menu["w"], 40)
        self.assertEqual([item["label"] for item in menu["items"]],
                         ["Greeting", "Phrases", "Thanks", "Date"])
        # The submenu opens inline, in the menu itself: its item is there, hidden, until then.
        self.assertEqual([item["shown"] for item in menu["items"]], [True, True, False, True])
        self.assertEqual(menu["separators"], 1)
        shot = self.session.screenshot(os.path.join(ARTIFACTS, "gnome-menu-at-pointer.png"))
        self.assertTrue(os.path.getsize(shot) > 0)
        self.assertNotEqual(self.session.color(x + 40, y + 25), before,
                            "the screen under the menu's first item did not change")
        # The submenu's access key opens it in place, its item below it in the same box.
        self.session.keys("p")
        def grown():
            now = self.session.menu()
            return now if now and now["items"][2]["shown"] and now["h"] > menu["h"] else None

        opened = gnomesession.wait_until(grown, 5, what="the submenu open inline, the box taller")
        self.assertEqual((opened["x"], opened["y"]), (menu["x"], menu["y"]))
        self.session.screenshot(os.path.join(ARTIFACTS, "gnome-submenu-inline.png"))
        self.session.keys("Escape")
        self.assertEqual(self.wait_exit(process), 0)
        self.assert_nothing_typed(read)

    def test_access_keys_choose_entries_and_escape_types_nothing(self):
        self.write_menus({"default.pop": MENU})
        cases = [("an access key", ["g"], "hello"),
                 ("a submenu's access key, then its item's", ["p", "t"], "thanks a lot"),
                 ("arrows and Return", ["Down", "Down", "Return"], "today"),
                 ("Escape", ["Escape"], "")]
        self.assert_picks(cases)

    def test_a_click_outside_the_menu_types_nothing(self):
        _, read, _ = self.keylog()
        self.write_menus({"default.pop": MENU})
        self.session.move_pointer(300, 200)
        process, _ = self.start_quickpick()
        self.wait_menu()
        self.session.move_pointer(1000, 800)
        self.session.click()
        self.assertEqual(self.wait_exit(process), 0)
        self.assertIsNone(self.session.menu())
        # The click went to the shell's menu, not the window: the focus stays where it was.
        self.assert_nothing_typed(read)


# The key the extension sends behind the keys it typed to learn when the shell has handed them
# to the window (bound as a shell shortcut while it types): as GTK names its keysym.
MARK = "Launch9"


class GnomeTyping(GnomeScenario):
    def assert_mark_key_given_back(self, log):
        """The mark key never reached the window as a press while the extension typed, and is
        the window's own again now: the rig's press of it arrives."""
        marks = lambda: [e for e in gnomesession.read_events(log)
                         if e["event"] == "press" and e["name"] == MARK]
        self.assertEqual(marks(), [])
        self.session.keys(MARK)
        gnomesession.wait_until(lambda: marks() or None, 10,
                                what="the rig's press of the mark key at the window")

    def pick_first(self, script, im_module):
        self.write_menus({"default.pop": "&Type=" + script + "\n"})
        _, read, log = self.keylog(im_module=im_module)
        process, _ = self.start_quickpick()
        self.wait_menu()
        self.session.keys("t")
        self.assertEqual(self.wait_exit(process), 0)
        return read, log

    def test_every_character_arrives_exactly_whichever_way_the_window_takes_text(self):
        script = "Hi{TAB}" + TEXT + " |{ENTER}" + TEXT + "{BACKSPACE}!"
        expected = "Hi\t" + TEXT + " |\n" + TEXT[:-1] + "!"
        for name, im_module in [("the input method (text-input-v3)", "wayland"),
                                ("the clipboard and Ctrl+V", "gtk-im-context-simple")]:
            with self.subTest(name):
                read, log = self.pick_first(script, im_module)
                self.assertEqual(wait_text(read, expected), expected)
                self.assert_mark_key_given_back(log)
                self.session.end_processes(self.started)

    def test_a_long_mixed_text_keeps_its_order_through_the_input_method(self):
        # A fifth of it outside the layout: some 200 commits between keys, on a line that grows
        # (the longer the line, the slower the window handles each key, and a commit sent
        # while it still has keys queued lands before them).
        text = mixed_text(1000)
        read, log = self.pick_first(text, "wayland")
        self.assertEqual(wait_text(read, text), text)
        self.assert_mark_key_given_back(log)

    def test_the_clipboard_is_put_back_after_a_paste(self):
        self.session.eval('St.Clipboard.get_default().set_text('
                          'St.ClipboardType.CLIPBOARD, "the user\'s own"); return 1;')
        read, _ = self.pick_first("€", "gtk-im-context-simple")
        self.assertEqual(wait_text(read, "€"), "€")
        clipboard = 'return new Promise(done => St.Clipboard.get_default().get_text(' \
                    'St.ClipboardType.CLIPBOARD, (c, text) => done(text)));'
        self.assertEqual(
            gnomesession.wait_until(
                lambda: self.session.eval(clipboard) == "the user's own" or None, 5,
                what="the user's clipboard back"), True)

    def test_typing_stops_with_every_key_up_when_its_caller_leaves_the_bus(self):
        self.write_menus({"default.pop": "&Type=" + "A" * 400 + "\n"})
        _, read, log = self.keylog()
        process, _ = self.start_quickpick()
        self.wait_menu()
        self.session.keys("t")
        gnomesession.wait_until(lambda: len(read()) >= 5 or None, 10, what="typing under way")
        process.kill()
        process.wait()
        # The extension learns from the bus that its caller is gone a moment later: the text
        # is read until it has stopped growing, which it must.
        seen = []

        def settled():
            seen.append(read())
            return len(seen) > 3 and seen[-1] == seen[-4] or None

        gnomesession.wait_until(settled, 10, interval=0.1, what="typing stopped")
        # A marker typed by the rig's own keyboard arrives in lowercase right behind what was
        # typed: Shift was let go.
        self.session.keys("z")
        typed = gnomesession.wait_until(
            lambda: (lambda text: text if text[-1:] in ("z", "Z") else None)(read()), 10,
            what="the marker behind the typed text")
        self.assertRegex(typed, r"^A+z$")
        self.assertLess(len(typed), 401)

        def keys_down():
            down = set()
            for event in gnomesession.read_events(log):
                if event["event"] == "press":
                    down.add(event["keycode"])
                elif event["event"] == "release":
                    down.discard(event["keycode"])
            return down

        # The marker's own release may still be on its way.
        gnomesession.wait_until(lambda: not keys_down() or None, 5,
                                what="every key the window saw go down up again")
        self.assert_mark_key_given_back(log)

    def test_shortcuts_reach_the_window_with_their_modifiers(self):
        read, log = self.pick_first("ab{Ctrl}a{CONTROLUP}x", "wayland")
        # Ctrl+A selects all in the text view, and x replaces it.
        self.assertEqual(wait_text(read, "x"), "x")
        presses = [e for e in gnomesession.read_events(log) if e["event"] == "press"]
        ctrl_a = [e for e in presses if e["name"] in ("a", "A") and e["state"] & 0x4]
        self.assertEqual(len(ctrl_a), 1, presses)


class GnomeCallerCheck(GnomeScenario):
    def test_the_menu_closes_when_its_caller_leaves_the_bus(self):
        _, read, _ = self.keylog()
        self.write_menus({"default.pop": MENU})
        process, _ = self.start_quickpick()
        self.wait_menu()
        process.kill()
        process.wait()
        gnomesession.wait_until(lambda: self.session.menu() is None, 5,
                                what="the menu closed after quickpick was killed")
        self.assert_nothing_typed(read)

    def test_another_program_is_turned_away(self):
        result = self.session.call_extension("Front")
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("AccessDenied", result.stderr.decode())

    def test_a_copy_of_the_program_elsewhere_gets_no_menu_and_is_told_why(self):
        window, read, _ = self.keylog()
        self.write_menus({"default.pop": MENU})
        copy = os.path.join(self.session.root, "elsewhere", "quickpick")
        os.makedirs(os.path.dirname(copy), exist_ok=True)
        shutil.copyfile(gnomesession.PROGRAM, copy)
        os.chmod(copy, 0o755)
        probe_log = os.path.join(self.folder, "copy.probe")
        process = self.session.start([copy], env=self.session.probe_env(probe_log),
                                     stderr=subprocess.PIPE)
        self.started.append(process)
        message = wait_probe(probe_log, lambda w: w["kind"] == "message",
                             what="the dialog that says why")
        self.assertIn("/usr/lib/quickpick/quickpick", message["text"])
        self.assertIn(copy, message["text"])
        self.assertIsNone(self.session.menu())
        self.session.keys("Return")
        self.assertEqual(self.wait_exit(process), 0)
        self.wait_focus(window)
        self.assert_nothing_typed(read)


if __name__ == "__main__":
    unittest.main()
