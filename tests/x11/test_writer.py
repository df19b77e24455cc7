"""Characters beyond U+FFFF typed into LibreOffice Writer. Writer keeps typed characters in a
buffer of its own while more keyboard input is pending and inserts them once a key finds none
pending, at a key it inserts nothing for, or on a timer, but inserts text that comes as an
input method's commit, as a character beyond U+FFFF (two UTF-16 units) does, at once: left to
itself, such a character lands ahead of the characters typed just before it. The typer taps a
key before each such character that makes Writer insert what it holds (keys/catch_up.h). What
arrived is read through Writer's UNO bridge. The keymap is checked (in tearDown) as after every
test."""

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

    def test_characters_beyond_the_basic_plane_arrive_in_order(self):
        self.assertEqual(self.typed_and_saved(), ORDER)
