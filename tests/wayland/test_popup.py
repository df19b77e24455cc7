"""The menu at the pointer under sway, with foot in front: where it opens (seen on a
screenshot), how its access keys, submenus and arrows choose, and how Escape or a click
outside ends the run with nothing typed."""
import os

from wle2e import Scenario, wait_text

MENU = "\n".join([
    "&Greeting=hello",
    "---",
    ">&Phrases",
    "&Thanks=thanks a lot",
    ">&Deeper",
    "&Bottom=from the bottom",
    "<",
    "<",
    "&Date=today",
]) + "\n"


def read_ppm(path):
    """(width, height, pixels) of a binary PPM (grim -t ppm): three bytes a pixel."""
    with open(path, "rb") as f:
        fields = f.read().split(maxsplit=4)
    return int(fields[1]), int(fields[2]), fields[4]


# Where the pointer waits while a screenshot is taken, away from every menu the tests open:
# drawn over the menu's corner, its light outline would be taken for the menu's. Its square
# is left out of what the screenshots are searched for.
PARKED = (1240, 40)


def new_light_box(reference_paths, shot_path):
    """The smallest box (left, top, right, bottom) holding every pixel that is light in the
    screenshot `shot_path` and in none of the screenshots `reference_paths`, outside the
    pointer's square at PARKED: GTK's menu is light on foot's dark background. foot's own light
    cursor (a block while foot has the keyboard, its outline while the menu has it) is in a
    reference taken with foot in front: the one before the run may come before foot has drawn
    it, the one after the run, once foot has the keyboard again, has it."""
    width, height, pixels = read_ppm(shot_path)
    olds = [read_ppm(path)[2] for path in reference_paths]
    left = top = None
    right = bottom = -1
    for y in range(height):
        start = y * width * 3
        xs = [x for x in range(0, width * 3, 3) if pixels[start + x] > 200 and
              pixels[start + x + 1] > 200 and all(old[start + x] <= 200 for old in olds) and
              not (abs(x // 3 - PARKED[0]) < 64 and abs(y - PARKED[1]) < 64)]
        if xs:
            top = y if top is None else top
            bottom = y
            left = xs[0] // 3 if left is None else min(left, xs[0] // 3)
            right = max(right, xs[-1] // 3)
    return left, top, right, bottom


class Popup(Scenario):
    def setUp(self):
        super().setUp()
        self.write_menus({"default.pop": MENU})

    def open_menu(self, x=300, y=200):
        """quickpick over foot with the pointer at (x, y); returns (process, the menu as the
        probe saw it, a reader of foot's text)."""
        self.session.end_processes(self.started)  # what a failed case left
        _, read = self.foot()
        self.session.move_pointer(x, y)
        self.before = os.path.join(self.folder, "before.ppm")
        self.session.run("grim", "-t", "ppm", self.before)
        process, probe_log = self.start_quickpick()
        return process, self.wait_menu(probe_log), read

    def test_the_menu_opens_with_its_top_left_corner_at_the_pointer(self):
        for x, y in ((300, 200), (40, 700), (900, 600)):
            with self.subTest(at=(x, y)):
                process, menu, read = self.open_menu(x, y)
                self.assertEqual([i["text"] for i in menu["items"]],
                                 ["Greeting", "", "Phrases", "Date"])
                self.session.move_pointer(*PARKED)
                shot = os.path.join(self.folder, f"menu-{x}-{y}.ppm")
                self.session.run("grim", "-t", "ppm", shot)
                self.session.keys("Escape")
                self.assertEqual(self.wait_exit(process), 0)
                self.session.wait_focused(app_id="qp-foot")
                after = os.path.join(self.folder, f"after-{x}-{y}.ppm")
                self.session.run("grim", "-t", "ppm", after)
                left, top, right, bottom = new_light_box([self.before, after], shot)
                self.assertEqual((left, top), (x, y))
                self.assertGreater(right - left, 50)
                self.assertGreater(bottom - top, 3 * 20)
                self.assert_nothing_typed(read)
                self.session.end_processes(self.started)

    def test_access_keys_and_arrows_choose_entries_in_submenus(self):
        cases = [
            ("an access key", ["g"], "hello"),
            ("a submenu's access key", ["p", "t"], "thanks a lot"),
            ("two levels down", ["p", "d", "b"], "from the bottom"),
            # The separator is passed over.
            ("arrows and Return", ["Down", "Down", "Down", "Return"], "today"),
            ("arrows into a submenu", ["Down", "Down", "Right", "Return"], "thanks a lot"),
        ]
        for name, keys, expected in cases:
            with self.subTest(name):
                process, _, read = self.open_menu()
                self.session.keys(*keys)
                self.assertEqual(self.wait_exit(process), 0)
                self.assertEqual(wait_text(read, expected), expected)
                self.session.end_processes(self.started)

    def test_escape_or_a_click_outside_ends_the_run_with_nothing_typed(self):
        def click_outside():
            self.session.move_pointer(1000, 900)
            self.session.click()

        for name, dismiss in (("Escape", lambda: self.session.keys("Escape")),
                              ("a click outside", click_outside)):
            with self.subTest(name):
                process, _, read = self.open_menu()
                dismiss()
                self.assertEqual(self.wait_exit(process), 0)
                # The overlay is gone: foot has the keyboard again and takes the marker.
                self.session.wait_focused(app_id="qp-foot")
                self.assert_nothing_typed(read)
                self.session.end_processes(self.started)
