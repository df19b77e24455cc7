"""Which menu file quickpick reads over the window in front under sway: the executable's name
(its process from sway's tree), then the app id whole, then its last dot-separated part, then
default.pop; and which desktop it takes."""
import subprocess

from wle2e import QUICKPICK, Scenario, wait_text

APP_ID = "org.example.QpTerm"
FILES = {
    "foot.pop": "From &foot.pop=by process",
    "org.example.qpterm.pop": "From &org.example.qpterm.pop=by app id",
    "qpterm.pop": "From &qpterm.pop=by its last part",
    "default.pop": "From &default.pop=by default",
}


class MenuFiles(Scenario):
    def test_the_first_file_that_exists_in_the_lookup_order_gives_the_menu(self):
        _, read = self.foot(APP_ID)
        cases = [
            ("the executable's name first", FILES, "From _foot.pop"),
            ("then the app id whole", {k: v for k, v in FILES.items() if k != "foot.pop"},
             "From _org.example.qpterm.pop"),
            ("then its last part", {k: FILES[k] for k in ("qpterm.pop", "default.pop")},
             "From _qpterm.pop"),
            ("then default.pop", {"default.pop": FILES["default.pop"]}, "From _default.pop"),
        ]
        for name, files, label in cases:
            with self.subTest(name):
                self.assertEqual(self.menu_labels(files), [label])
        self.assert_nothing_typed(read)

    def test_without_sway_ipc_the_app_id_alone_names_the_window(self):
        # Other wlroots compositors have no tree to read the process from.
        _, read = self.foot(APP_ID)
        env = {k: v for k, v in self.session.env.items() if k != "SWAYSOCK"}
        self.assertEqual(self.menu_labels(FILES, env), ["From _org.example.qpterm.pop"])
        self.assert_nothing_typed(read)

    def test_the_entry_of_the_file_read_is_typed_into_the_window_in_front(self):
        _, read = self.foot(APP_ID)
        self.write_menus(FILES)
        process, probe_log = self.start_quickpick()
        self.wait_menu(probe_log)
        self.session.keys("f")
        self.assertEqual(self.wait_exit(process), 0)
        self.assertEqual(wait_text(read, "by process"), "by process")

    def test_a_compositor_without_what_the_desktop_needs_is_left_to_xwayland(self):
        # No compositor answers at this name, and there is no X display either.
        env = dict(self.session.env, WAYLAND_DISPLAY="qp-no-such-compositor")
        run = subprocess.run([QUICKPICK], env=env, capture_output=True, timeout=30,
                             **self.session.as_user())
        self.assertEqual(run.returncode, 0)
        message = run.stderr.decode()
        self.assertIn("using XWayland", message)
        self.assertEqual(message.count("using XWayland"), 1, "said once")
        self.assertIn("no display to open", message)
