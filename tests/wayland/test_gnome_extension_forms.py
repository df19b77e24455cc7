"""The two forms of Quickpick's GNOME Shell extension the build makes, read as each shell reads
them. The headless GNOME Shell of Debian 12 (43) runs the first form in test_gnome_desktop.py;
no GNOME Shell 45 runs here, so for the second form this is what can be shown without one:
each parses as what its shell loads (a script for 43 and 44, an ES module for 45 and later),
neither mixes in the other's way of importing, both carry the whole shared body, and each
metadata names its folder and the shells that load that form."""
import json
import os
import re
import shutil
import subprocess
import tempfile
import unittest

from gnomesession import UUID
from swaysession import BIN

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "gnome-shell")
FORMS = {
    # form: (what node must parse it as, the shell versions its metadata must list)
    "43": ("script", {"43", "44"}),
    "45": ("module", None),
}


def without_comments(text):
    return re.sub(r"//[^\n]*", "", text)


@unittest.skipIf(shutil.which("node") is None, "node is not installed (scripts/setup.sh does)")
class ExtensionForms(unittest.TestCase):
    def form(self, name):
        folder = os.path.join(BIN, "gnome-shell", name, UUID)
        with open(os.path.join(folder, "extension.js"), encoding="utf-8") as f:
            code = f.read()
        with open(os.path.join(folder, "metadata.json"), encoding="utf-8") as f:
            metadata = json.load(f)
        return folder, code, metadata

    def test_each_form_parses_as_what_its_shell_loads(self):
        for name, (kind, _) in FORMS.items():
            with self.subTest(form=name):
                _, code, _ = self.form(name)
                with tempfile.TemporaryDirectory() as scratch:
                    # node reads .mjs as an ES module and .cjs as a script.
                    path = os.path.join(scratch, "extension." + ("mjs" if kind == "module"
                                                                 else "cjs"))
                    with open(path, "w", encoding="utf-8") as f:
                        f.write(code)
                    result = subprocess.run(["node", "--check", path], capture_output=True,
                                            text=True)
                self.assertEqual(result.returncode, 0, result.stderr)

    def test_each_form_imports_only_its_own_way_and_enters_as_its_shell_expects(self):
        _, old, _ = self.form("43")
        _, new, _ = self.form("45")
        old, new = without_comments(old), without_comments(new)
        checks = [
            ("the 43 form has an import or export statement",
             re.search(r"(?m)^\s*(import|export)\b", old) is None),
            ("the 43 form has no init()", re.search(r"(?m)^function init\(", old) is not None),
            ("the 45 form uses imports.*", "imports." not in new),
            ("the 45 form exports no default class extending Extension",
             re.search(r"(?m)^export default class \w+ extends Extension\b", new) is not None),
        ]
        self.assertEqual([what for what, holds in checks if not holds], [])

    def test_both_forms_carry_the_whole_shared_body(self):
        with open(os.path.join(SOURCE, "quickpick.js"), encoding="utf-8") as f:
            body = f.read().strip()
        for name in FORMS:
            with self.subTest(form=name):
                _, code, _ = self.form(name)
                self.assertTrue(body in code, f"the {name} form lacks the body of quickpick.js")

    def test_each_metadata_names_its_folder_and_the_shells_of_its_form(self):
        for name, (_, versions) in FORMS.items():
            with self.subTest(form=name):
                folder, _, metadata = self.form(name)
                self.assertEqual(metadata["uuid"], os.path.basename(folder))
                listed = set(metadata["shell-version"])
                if versions is not None:
                    self.assertEqual(listed, versions)
                else:
                    self.assertTrue(listed and all(int(v) >= 45 for v in listed), listed)


if __name__ == "__main__":
    unittest.main()
