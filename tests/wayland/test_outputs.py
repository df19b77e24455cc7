"""Where the menu opens when the pointer gives no help or there are two outputs, under sway
with foot in front (seen on screenshots): on the output the pointer is on, at the pointer,
whichever output holds the window in front; in the centre of the output when the seat has no
pointer at all."""
import json
import os

from test_popup import MENU, PARKED, new_light_box
from wle2e import Scenario

# sway's second headless output (`create_output`), right of the first.
SECOND = {"name": "HEADLESS-2", "x": 1280, "width": 1920, "height": 1080}


class Outputs(Scenario):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        run = cls.session.swaymsg("create_output")
        outputs = {o["name"]: o["rect"] for o in
                   json.loads(cls.session.swaymsg("-t", "get_outputs").stdout)}
        if run.returncode != 0 or SECOND["name"] not in outputs:
            raise RuntimeError(f"sway made no second output: {run.stdout!r} {outputs}")
        rect = outputs[SECOND["name"]]
        assert (rect["x"], rect["width"], rect["height"]) == \
            (SECOND["x"], SECOND["width"], SECOND["height"]), rect

    def setUp(self):
        super().setUp()
        self.write_menus({"default.pop": MENU})

    def menu_box(self, pointer=None):
        """Opens the menu over foot (on the first output) with the pointer at `pointer` (None:
        the seat has no pointer), then returns the box of what it drew on the screenshot and
        ends the run with Escape."""
        self.session.end_processes(self.started)  # what a failed case left
        _, read = self.foot()
        if pointer:
            self.session.move_pointer(*pointer)
        before = os.path.join(self.folder, "before.ppm")
        self.session.run("grim", "-t", "ppm", before)
        process, probe_log = self.start_quickpick()
        self.wait_menu(probe_log)
        if pointer:
            self.session.move_pointer(*PARKED)
        shot = os.path.join(self.folder, "menu.ppm")
        self.session.run("grim", "-t", "ppm", shot)
        # The picture of what the user saw, kept beside the run's files.
        self.session.run("grim", os.path.join(self.folder, f"menu-{pointer}.png"))
        self.session.keys("Escape")
        self.assertEqual(self.wait_exit(process), 0)
        self.session.wait_focused(app_id="qp-foot")
        after = os.path.join(self.folder, "after.ppm")
        self.session.run("grim", "-t", "ppm", after)
        box = new_light_box([before, after], shot)
        self.assert_nothing_typed(read)
        return box

    def test_the_menu_opens_at_the_pointer_on_the_output_it_is_on(self):
        for name, at in (("the first output, foot's", (300, 200)),
                         ("the second output", (SECOND["x"] + 400, 300)),
                         ("the second output, near its far corner", (3000, 900))):
            with self.subTest(name):
                left, top, right, bottom = self.menu_box(at)
                self.assertEqual((left, top), at)
                self.assertGreater(right - left, 50)

    def test_without_a_pointer_the_menu_opens_in_the_centre_of_an_output(self):
        # No wl_pointer.enter can come: after the bounded wait, the first output's centre.
        self.session.command("pointer off")
        try:
            left, top, right, _ = self.menu_box()
        finally:
            self.session.command("pointer on")
        self.assertEqual((left, top), (1280 // 2, 1024 // 2))
        self.assertGreater(right - left, 50)
