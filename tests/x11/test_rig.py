"""The X11 test rig itself, against xdotool, xterm, mousepad, the key log window and the floor
program: each thing the end-to-end tests rely on sees what it must, and sees a fault when
there is one."""
import os

import desktops
from x11e2e import Scenario, read_events, wait_probe, wait_text, wait_until, xsession

FLOOR = os.path.join(xsession.BIN, "qp_menu_floor")


class Rig(Scenario):
    def test_each_application_gives_back_exactly_what_its_keys_produce(self):
        # xterm's terminal is raw: BackSpace arrives as its byte, Return as CR, nothing is
        # edited away; the GTK text views edit as a user sees.
        cases = [
            ("xterm", self.xterm, ["a", "shift+b", "BackSpace", "Tab", "Return", "c"],
             "aB\x7f\t\rc"),
            ("key log", lambda: self.keylog()[:2], ["a", "shift+b", "BackSpace", "Tab",
                                                    "Return", "c"], "a\t\nc"),
            ("mousepad", self.mousepad, ["a", "shift+b", "BackSpace", "Return", "c"], "a\nc"),
        ]
        for name, start, keys, expected in cases:
            with self.subTest(name):
                window, read = start()
                self.assertEqual(wait_text(read, ""), "")
                self.session.keys(*keys)
                self.assertEqual(wait_text(read, expected), expected)
                self.session.end_processes(self.started)

    def test_each_matrix_application_gives_back_exactly_what_its_keys_produce(self):
        # The desktop matrix's readers: a Writer, a FeatherPad or a page that gave back a stale
        # or edited text would pass a fault or fail a good run. The keys are all on the keymap
        # (German, for a letter beyond ASCII): a keysym xdotool has to bind for its key is
        # unbound again before a lazy reader of the keymap (firefox) has looked it up.
        layout = self.session.layout()
        self.session.set_layout({**layout, "layout": "de"})
        try:
            self.check_matrix_readers()
        finally:
            # Back before tearDown compares the keymap with the one the test began with.
            self.session.end_processes(self.started)
            self.session.set_layout(layout)

    def check_matrix_readers(self):
        for application in desktops.APPLICATIONS:
            if application.name in ("xterm", "mousepad"):
                continue  # the test above
            with self.subTest(application.name):
                if not application.available():
                    self.skipTest(f"{application.needs} is not installed")
                window, read = application.start(self)
                self.assertEqual(wait_text(read, ""), "")
                self.session.keys("a", "shift+b", "BackSpace", "Return", "c", "udiaeresis")
                self.assertEqual(wait_text(read, "a\ncü"), "a\ncü")
                self.session.end_processes(self.started)

    def test_the_key_log_records_keysym_state_and_text_of_every_event(self):
        _, read, log = self.keylog()
        self.session.keys("shift+a", "Cyrillic_zhe")
        self.assertEqual(wait_text(read, "Aж"), "Aж")
        presses = [(e["name"], e["state"] & 1, e["text"]) for e in read_events(log)
                   if e["event"] == "press"]
        self.assertEqual(presses, [("Shift_L", 0, ""), ("A", 1, "A"), ("Cyrillic_zhe", 0, "ж")])
        # Every key pressed is released (xdotool lets Shift go before the A).
        keycodes = {kind: sorted(e["keycode"] for e in read_events(log) if e["event"] == kind)
                    for kind in ("press", "release")}
        self.assertEqual(keycodes["release"], keycodes["press"])

    def test_keys_down_shows_a_held_modifier_until_it_is_let_go(self):
        self.session.key_down("Control_L")
        self.assertIn("37=Control_L", self.session.keys_down())
        self.session.key_up("Control_L")
        self.assertEqual(self.session.keys_down(), [])

    def test_the_keymap_dump_sees_one_spare_keycode_left_bound_and_a_layout_change(self):
        core = self.session.xtool("keymap").splitlines()
        spare = next(line.split(":")[0] for line in core
                     if line[0].isdigit() and set(line.split(":")[1].split()) == {"0x0"}
                     and line.split(":")[0] != "8")
        layout = self.session.layout()
        self.assertEqual(layout["layout"], "us")
        # A keycode without a name in the XKB description changes the core mapping alone.
        cases = [
            ("a spare keycode bound", lambda: self.session.xtool("bind", spare, "Cyrillic_ZHE"),
             lambda: self.session.xtool("bind", spare, "NoSymbol"), ["core"]),
            ("a German layout", lambda: self.session.set_layout({"layout": "de"}),
             lambda: self.session.set_layout(layout), ["core", "xkb"]),
        ]
        for name, change, undo, parts in cases:
            with self.subTest(name):
                change()
                changed = self.session.keymap()
                for part in parts:
                    self.assertNotEqual(changed[part], self.keymap_before[part], part)
                undo()
                self.assertEqual(self.session.keymap(), self.keymap_before)

    def test_the_floor_menu_is_found_at_the_pointer_with_its_item(self):
        self.xterm()
        for x, y in ((300, 200), (650, 480)):
            with self.subTest(at=(x, y)):
                self.session.move_pointer(x, y)
                probe = os.path.join(self.folder, f"floor-{x}.probe")
                process = self.session.start([FLOOR], env=self.session.probe_env(probe))
                self.started.append(process)
                popup = self.session.wait_popup_menu()
                self.assertEqual((popup.x, popup.y), (x, y))
                menu = wait_probe(probe, lambda w: w["kind"] == "menu")
                self.assertTrue(menu["grabbed"])
                self.assertEqual((menu["x"], menu["y"]), (x, y))
                self.assertEqual([(i["label"], i["text"], i["key"]) for i in menu["items"]],
                                 [("_Item", "Item", "i")])
                self.session.keys("Escape")
                self.assertEqual(process.wait(timeout=30), 0)
                self.session.wait_no_popup_menu()

    def test_a_grab_held_by_the_helper_keeps_a_menu_back_until_it_is_let_go(self):
        _, read = self.xterm()
        helper = self.session.start([xsession.XTOOL, "grab", "300"], stdout=-1)
        self.started.append(helper)
        self.assertEqual(helper.stdout.readline(), b"grabbed\n")
        # Keys typed now go to the grabbing helper, not to xterm.
        self.session.keys("q")
        process = self.session.start([FLOOR])
        self.started.append(process)
        self.session.wait_popup_menu()
        self.assertEqual(helper.wait(timeout=30), 0, "the helper let go before the menu came")
        self.session.keys("Escape")
        self.assertEqual(process.wait(timeout=30), 0)
        self.session.wait_no_popup_menu()
        self.assert_nothing_typed(read)

    def test_a_click_outside_closes_the_floor_menu(self):
        self.xterm()
        self.session.move_pointer(300, 300)
        process = self.session.start([FLOOR])
        self.started.append(process)
        popup = self.session.wait_popup_menu()
        self.session.move_pointer(popup.x + popup.width + 200, popup.y + popup.height + 200)
        self.session.click()
        self.assertEqual(process.wait(timeout=30), 0)
        wait_until(lambda: not self.session.popup_menus(), 30, what="the menu gone")
