"""An X11 window under sway (xterm on XWayland) in front: quickpick names its menu file by the
window's process and types into it on its own virtual keyboard, which XWayland turns into the
X server's keymap and keys."""
import os

from wle2e import Scenario, read_text, wait_text, wait_until

WORLD = "Grüße — 5 € Ж 😀"


class XWayland(Scenario):
    def xterm(self):
        """xterm with `cat > FILE` on XWayland in front, started by sway (which gives it the
        X display); returns (its con, a reader of FILE's text)."""
        path = os.path.join(self.folder, f"xterm-{self.runs}.txt")
        self.session.swaymsg("exec", "xterm -class QpXTerm -e sh -c "
                             f"'stty raw -echo && exec cat > {path}'")
        wait_until(lambda: os.path.exists(path), 60, what="cat writing to " + path)
        con = self.session.wait_focused()
        self.assertEqual(con.get("shell"), "xwayland", con)
        return con, lambda: read_text(path)

    def test_the_menu_of_an_x11_window_is_its_executables_and_its_text_arrives(self):
        con, read = self.xterm()
        self.write_menus({"xterm.pop": f"&world={WORLD}\n", "default.pop": "&default=wrong\n"})
        self.assertEqual(self.pick("w"), 0)
        self.assertEqual(wait_text(read, WORLD), WORLD)
