"""Which menu file quickpick reads over the window in front under KWin, from KWin's script:
the executable's name (from the window's pid), then the desktop file name and resource class
as app ids, then default.pop; and the menu at the pointer, picked by access keys or left with
Escape."""
import os
import shutil

import kwinsession
from kwine2e import KWinScenario, read_text

# The key log window started as another executable: its app id (qp_keylog, from its program
# name) then differs from the executable's name.
RENAMED = "qp-renamed-log"
FILES = {
    RENAMED + ".pop": "From &process=by process",
    "qp_keylog.pop": "From &app id=by app id",
    "default.pop": "From &default=by default",
}
MENU = "\n".join(["&Greeting=hello", "---", ">&Phrases", "&Thanks=thanks a lot", "<",
                  "&Date=today"]) + "\n"


class KWinMenus(KWinScenario):
    def renamed_keylog(self):
        program = os.path.join(self.session.root, RENAMED)
        if not os.path.exists(program):
            shutil.copyfile(kwinsession.KEYLOG, program)
            os.chmod(program, 0o755)
        path = os.path.join(self.folder, f"keylog-{len(self.started)}.log")
        process, _ = self.session.start_keylog(path, program=program)
        self.started.append(process)
        return lambda: read_text(path + ".text")

    def test_the_first_file_that_exists_in_the_lookup_order_gives_the_menu(self):
        read = self.renamed_keylog()
        cases = [
            ("the executable's name first", FILES, "From _process"),
            ("then the app id", {k: v for k, v in FILES.items() if k != RENAMED + ".pop"},
             "From _app id"),
            ("then default.pop", {"default.pop": FILES["default.pop"]}, "From _default"),
        ]
        for name, files, label in cases:
            with self.subTest(name):
                self.assertEqual(self.menu_labels(files), [label])
        self.assert_nothing_typed(read)

    def test_access_keys_choose_entries_and_escape_types_nothing(self):
        self.write_menus({"default.pop": MENU})
        cases = [("an access key", ["g"], "hello"),
                 ("a submenu's access key", ["p", "t"], "thanks a lot"),
                 ("arrows and Return", ["Down", "Down", "Down", "Return"], "today"),
                 ("Escape", ["Escape"], "")]
        self.assert_picks(cases)
