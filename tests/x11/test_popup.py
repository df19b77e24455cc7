"""The menu at the pointer, with xterm in front: where it opens, what it shows, how it is
driven and how it ends; a second start while it is open; a keyboard grab held at the start; an
access key pressed the moment the menu appears."""
import fcntl
import os
import subprocess

from x11e2e import Scenario, wait_text, wait_until, xsession

MENU = "\n".join([
    "&Greeting=hello",
    "---",
    ">&Phrases",
    "&Thanks=thanks a lot",
    "---",
    "&Regards=best regards",
    ">&Deeper",
    "&Bottom=from the bottom",
    "<",
    "<",
    "&Date=today",
    "Salt && pepp&er=s&p",
    "snake_case=_",
]) + "\n"


class Popup(Scenario):
    def setUp(self):
        super().setUp()
        self.write_menus({"default.pop": MENU})

    def open_menu(self, x=300, y=200):
        """quickpick over xterm with the pointer at (x, y); returns (process, probe log, the
        menu as the probe saw it, the popup window X shows, a reader of xterm's text)."""
        _, read = self.xterm()
        self.session.move_pointer(x, y)
        process, probe_log = self.start_quickpick()
        menu = self.wait_menu(probe_log)
        (popup,) = self.session.popup_menus()
        return process, probe_log, menu, popup, read

    def test_the_menu_opens_with_its_top_left_corner_at_the_pointer(self):
        for x, y in ((300, 200), (17, 33), (900, 600)):
            with self.subTest(at=(x, y)):
                process, _, menu, popup, read = self.open_menu(x, y)
                self.assertEqual((popup.x, popup.y), (x, y))
                self.assertEqual((menu["x"], menu["y"]), (x, y))
                self.session.keys("Escape")
                self.assertEqual(self.wait_exit(process), 0)
                self.assert_nothing_typed(read)
                self.session.end_processes(self.started)

    def test_near_the_bottom_right_corner_the_menu_stays_on_the_screen(self):
        x, y = xsession.SCREEN_WIDTH - 5, xsession.SCREEN_HEIGHT - 5
        process, _, _, popup, _ = self.open_menu(x, y)
        self.assertGreaterEqual(popup.x, 0)
        self.assertGreaterEqual(popup.y, 0)
        self.assertLessEqual(popup.x + popup.width, xsession.SCREEN_WIDTH)
        self.assertLessEqual(popup.y + popup.height, xsession.SCREEN_HEIGHT)
        self.session.keys("Escape")
        self.assertEqual(self.wait_exit(process), 0)

    def test_items_separators_and_submenus_come_in_file_order_with_their_access_keys(self):
        process, probe_log, menu, _, _ = self.open_menu()
        shown = [(i["text"], i["key"], i["separator"], i["submenu"]) for i in menu["items"]]
        self.assertEqual(shown, [
            ("Greeting", "g", False, False),
            ("", "", True, False),
            ("Phrases", "p", False, True),
            ("Date", "d", False, False),
            # "&&" shows one "&"; a "_" of the label stays visible.
            ("Salt & pepper", "e", False, False),
            ("snake_case", "", False, False),
        ])
        self.session.keys("Escape")
        self.assertEqual(self.wait_exit(process), 0)

    def test_access_keys_and_arrows_choose_entries_in_submenus(self):
        cases = [
            ("an access key at the top", ["d"], "today"),
            ("an access key in a submenu", ["p", "r"], "best regards"),
            ("two submenus deep", ["p", "d", "b"], "from the bottom"),
            ("the arrows and Return", ["Down", "Down", "Right", "Down", "Return"],
             "best regards"),
        ]
        for name, keys, expected in cases:
            with self.subTest(name):
                process, probe_log, menu, popup, read = self.open_menu()
                for key in keys:
                    opened = len([w for w in xsession.read_events(probe_log)
                                  if w["kind"] == "menu"])
                    self.session.keys(key)
                    if key in ("p", "Right") or (key == "d" and len(keys) == 3):
                        wait_until(lambda: len([w for w in xsession.read_events(probe_log)
                                                if w["kind"] == "menu"]) > opened, 30,
                                   what="the submenu shown")
                self.assertEqual(self.wait_exit(process), 0)
                self.assertEqual(wait_text(read, expected), expected)
                self.session.end_processes(self.started)

    def test_a_submenu_opens_beside_its_menu(self):
        process, probe_log, menu, popup, _ = self.open_menu()
        self.session.keys("p")
        submenu = self.wait_submenu(probe_log, menu)
        self.assertGreaterEqual(submenu["x"], popup.x + popup.width - 8)
        self.assertEqual([i["text"] for i in submenu["items"]], ["Thanks", "", "Regards",
                                                                "Deeper"])
        self.session.keys("Escape", "Escape")
        self.assertEqual(self.wait_exit(process), 0)

    def test_escape_or_a_click_outside_ends_the_run_with_nothing_typed(self):
        cases = [
            ("Escape", lambda popup: self.session.keys("Escape")),
            ("a click outside", lambda popup: (
                self.session.move_pointer(popup.x + popup.width + 150,
                                          popup.y + popup.height + 150),
                self.session.click())),
        ]
        for name, close in cases:
            with self.subTest(name):
                process, _, _, popup, read = self.open_menu()
                close(popup)
                self.assertEqual(self.wait_exit(process), 0)
                self.session.wait_no_popup_menu()
                self.assert_nothing_typed(read)
                self.session.end_processes(self.started)

    def test_a_second_start_while_the_menu_is_open_ends_at_once_and_the_first_still_works(self):
        process, _, _, _, read = self.open_menu()
        second, second_probe = self.start_quickpick()
        self.assertEqual(self.wait_exit(second), 0)
        self.assertEqual(xsession.read_events(second_probe), [], "the second showed nothing")
        self.assertEqual(len(self.session.popup_menus()), 1)
        self.session.keys("g")
        self.assertEqual(self.wait_exit(process), 0)
        self.assertEqual(wait_text(read, "hello"), "hello")

    def test_a_lock_folder_that_another_user_made_does_not_silence_it(self):
        # Without XDG_RUNTIME_DIR the lock goes in a folder of the user's own in TMPDIR; one
        # made there by another user, with a lock held in it, must not stop the menu.
        tmp = os.path.join(self.folder, "tmp")
        planted = os.path.join(tmp, f"quickpick-{os.getuid()}")
        os.makedirs(planted, mode=0o700)
        held = open(os.path.join(planted, f"quickpick-{self.session.display}.lock"), "w")
        self.addCleanup(held.close)
        fcntl.flock(held, fcntl.LOCK_EX | fcntl.LOCK_NB)
        other = 65534 if os.getuid() != 65534 else 65533
        try:
            os.chown(held.name, other, other)
            os.chown(planted, other, other)
        except PermissionError:
            self.skipTest("making a folder of another user needs root")
        env = dict(self.session.env)
        del env["XDG_RUNTIME_DIR"]
        env["TMPDIR"] = tmp
        _, read = self.xterm()
        self.session.move_pointer(300, 200)
        process, probe_log = self.start_quickpick(env=env)
        self.wait_menu(probe_log)
        self.session.keys("g")
        self.assertEqual(self.wait_exit(process), 0)
        self.assertEqual(wait_text(read, "hello"), "hello")

    def test_the_menu_opens_although_another_client_holds_the_keyboard_at_the_start(self):
        _, read = self.xterm()
        self.session.move_pointer(300, 200)
        helper = self.session.start([xsession.XTOOL, "grab", "300"], stdout=subprocess.PIPE)
        self.started.append(helper)
        self.assertEqual(helper.stdout.readline(), b"grabbed\n")
        process, probe_log = self.start_quickpick()
        self.wait_menu(probe_log)
        self.assertEqual(helper.wait(timeout=30), 0)
        self.session.keys("d")
        self.assertEqual(self.wait_exit(process), 0)
        self.assertEqual(wait_text(read, "today"), "today")

    def test_a_key_pressed_the_moment_the_menu_appears_picks_or_dismisses(self):
        # The presser module sends the key when the menu is mapped, so that quickpick reads it
        # in the same pass over its events as the popup's own: the menu is then closed by the
        # key before quickpick has looked at whether the popup went through at all.
        for key, typed in (("g", "hello"), ("Escape", "")):
            with self.subTest(key):
                _, read = self.xterm()
                self.session.move_pointer(300, 200)
                env = dict(self.session.env, QP_PRESSER_KEY=key)
                process, _ = self.start_quickpick(env=env, modules=(xsession.PRESSER_MODULE,))
                self.assertEqual(self.wait_exit(process), 0)
                self.assert_nothing_typed(read, before=typed)
                self.session.end_processes(self.started)
