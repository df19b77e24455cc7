"""Characters beyond U+FFFF typed into LibreOffice Writer. Writer keeps typed characters in a
buffer of its own while more keyboard input is pending and inserts them on a short timer, but
inserts text that comes as an input method's commit, as a character beyond U+FFFF (two UTF-16
units) does, at once: such a character lands ahead of the characters typed just before it.
Answered pings do not help (Writer has read the keys; its buffer is still full): a ping waited
for before each such character put it ahead of more characters; a pause of 100 ms after the
answer kept the order. Not fixed yet: the order test is skipped; that every character arrives is
tested. What arrived is read through Writer's UNO bridge. The keymap is checked (in tearDown) as after every test."""
import unittest

from x11e2e import Scenario, wait_text

ORDER = "ab9🎉Z cd😀e fg🚀h ij𝄞k lm🎉n"


class Writer(Scenario):
    def setUp(self):
        super().setUp()
        self.write_menus({"default.pop": f"&order={ORDER}\n"})
        self.session.move_pointer(300, 200)

    def typed_and_saved(self):
        """What Writer saved of ORDER typed into it, once every character has arrived."""
        window, read = self.writer()
        self.assertEqual(self.pick("o", window), 0)
        wait_text(lambda: sorted(read()), sorted(ORDER), timeout=20)
        self.assertEqual(sorted(read()), sorted(ORDER), "every character arrived")
        return read()

    def test_every_character_arrives(self):
        self.typed_and_saved()

    # The order is still wrong in most runs (right in some, so no expected failure either):
    # see the module's text.
    @unittest.skip("Writer's own buffer of typed characters: not fixed yet")
    def test_characters_beyond_the_basic_plane_arrive_in_order(self):
        self.assertEqual(self.typed_and_saved(), ORDER)
