"""Characters outside the keymap typed into a Qt 5 editor (FeatherPad). Qt answers a ping even
while it leaves its key events queued (it handles events other than input first while it lays
out and paints), and fetches the new keymap when it handles the change's notice: an answer was
no sign that it had read the keys, and past its 750th character or so, keys came out with the
next chunk's binding. Now the 2,000-character mixed text needs one keymap change; a text with
more characters outside the keymap than one change carries is the case below it. What arrived
is read from the file FeatherPad saves on Ctrl+S. Every test also checks (in tearDown) that the
keymap is what it was before."""
from mixed_text import mixed_text
from x11e2e import Scenario, wait_text

LONG = mixed_text()


class FeatherPad(Scenario):
    def setUp(self):
        super().setUp()
        self.write_menus({"default.pop": f"&long={LONG}\n"})
        self.session.move_pointer(300, 200)

    def test_the_long_mixed_text_arrives_exactly(self):
        window, read = self.featherpad()
        self.assertEqual(self.pick("l", window), 0)
        self.assertEqual(wait_text(lambda: read().rstrip("\n"), LONG), LONG)
