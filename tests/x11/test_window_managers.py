"""Characters outside the keymap typed into a window that takes no pings (xterm), under window
managers that react to every keymap change at length: metacity, without and with its
compositor, and mutter as GNOME on Xorg runs it. The keys of a chunk go only once the window
manager has handled the chunk's change; before that, the server was so busy with its reaction
that xterm read the keys after the binding was gone (`Grüße — 5 € Ж 😀` came out as
`Gre  5   `). Every test also checks (in tearDown) that the keymap is what it was before."""
from mixed_text import mixed_text
from x11e2e import Scenario, wait_text

WORLD = "Grüße — 5 € Ж 😀"
LONG = mixed_text()


class NoPings(Scenario):
    """Run for each window manager by the classes below."""

    def setUp(self):
        super().setUp()
        self.write_menus({"default.pop": f"&world={WORLD}\n&long={LONG}\n"})
        self.session.move_pointer(300, 200)

    def test_xterm_gets_the_unicode_line_and_the_long_mixed_text_exactly(self):
        for key, text in (("w", WORLD), ("l", LONG)):
            with self.subTest(text[:16]):
                window, read = self.xterm()
                protocols = self.session.x("xprop", "-id", str(window), "WM_PROTOCOLS")
                self.assertNotIn("_NET_WM_PING", protocols, "xterm takes no pings")
                self.assertEqual(self.pick(key, window), 0)
                self.assertEqual(wait_text(read, text), text)
                self.session.end_processes(self.started)


class Metacity(NoPings):
    window_manager = "metacity"


class MetacityComposite(NoPings):
    window_manager = "metacity_composite"


class Mutter(NoPings):
    window_manager = "mutter"


del NoPings
