"""Characters outside the keymap typed into a Qt 5 editor (FeatherPad). The 2,000-character
mixed text needs one keymap change; the text with 110 different characters outside the keymap,
each met three or four times, needs one change after every 38 new ones, eleven in all, and Qt
must read each chunk's keys with that chunk's binding. What arrived is read from the file
FeatherPad saves on Ctrl+S. Every test also checks (in tearDown) that the keymap and the keys
down are what they were before."""
from mixed_text import MANY_OUTSIDE, mixed_text
from x11e2e import Scenario, wait_text

LONG = mixed_text()
# Every third character is outside the keymap: 400 of them.
MANY_CHANGES = mixed_text(1200, 3, MANY_OUTSIDE)


class FeatherPad(Scenario):
    def setUp(self):
        super().setUp()
        self.write_menus({"default.pop": f"&long={LONG}\n&many={MANY_CHANGES}\n"})
        self.session.move_pointer(300, 200)

    def assert_arrives_exactly(self, key, text):
        window, read = self.featherpad()
        self.assertEqual(self.pick(key, window), 0)
        self.assertEqual(wait_text(lambda: read().rstrip("\n"), text), text)

    def test_the_long_mixed_text_arrives_exactly(self):
        self.assert_arrives_exactly("l", LONG)

    def test_a_text_of_many_keymap_changes_arrives_exactly(self):
        self.assert_arrives_exactly("m", MANY_CHANGES)
