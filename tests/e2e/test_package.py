"""The Windows zip (cmake --build --preset windows --target package) as a user unpacks it."""
import os
import re
import unittest
import zipfile

from e2e import BIN, QUICKPICK
from test_executable import ROOT, ProjectVersion

POPCHECK = os.path.join(BIN, "popcheck.exe")


def PackagePath():
    return os.environ.get("QP_PACKAGE") or os.path.join(
        BIN, f"quickpick-{ProjectVersion()}-win32.zip")


def Read(path):
    with open(path, "rb") as f:
        return f.read()


class Package(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.path = PackagePath()
        cls.files = None
        if os.path.exists(cls.path):
            with zipfile.ZipFile(cls.path) as archive:
                cls.files = {info.filename: archive.read(info) for info in archive.infolist()
                             if not info.is_dir()}

    def setUp(self):
        self.assertIsNotNone(self.files, f"{self.path} is missing: build it with "
                             "'cmake --build --preset windows --target package'")

    def test_is_named_after_the_version(self):
        self.assertEqual(os.path.basename(self.path), f"quickpick-{ProjectVersion()}-win32.zip")

    def test_holds_the_program_examples_readme_and_licence_at_its_root(self):
        expected = {"quickpick.exe", "examples/default.pop", "examples/notepad.pop",
                    "README.txt", "LICENSE.txt"}
        if os.path.exists(POPCHECK):
            expected.add("popcheck.exe")
        self.assertEqual(set(self.files), expected)

    def test_programs_are_the_ones_built(self):
        rows = [("quickpick.exe", QUICKPICK)]
        if os.path.exists(POPCHECK):
            rows.append(("popcheck.exe", POPCHECK))
        for name, built in rows:
            with self.subTest(name):
                # Differing bytes mean a package older than the build: build the package again.
                self.assertTrue(self.files.get(name) == Read(built),
                                f"{name} in the zip differs from {built}")

    def test_examples_are_the_repository_files(self):
        for name in ("default.pop", "notepad.pop"):
            with self.subTest(name):
                self.assertEqual(self.files[f"examples/{name}"],
                                 Read(os.path.join(ROOT, "examples", name)))

    def test_licence_is_the_repository_licence_with_windows_line_ends(self):
        self.assertEqual(self.files["LICENSE.txt"],
                         Read(os.path.join(ROOT, "LICENSE")).replace(b"\n", b"\r\n"))

    def test_readme_reads_as_plain_text_in_notepad(self):
        data = self.files["README.txt"]
        self.assertTrue(data.startswith(b"\xef\xbb\xbf"), "no UTF-8 byte-order mark")
        self.assertNotRegex(data, rb"[^\r]\n", "a line ends in LF without CR")
        self.assertTrue(data.endswith(b"\r\n"))
        text = data[3:].decode("utf-8")
        rows = [
            ("picture", r"!\["),
            ("link markup", r"\]\("),
            ("heading markup", r"(?m)^#+ "),
            ("table rule", r"(?m)^\|?\s*-{3,}\s*\|"),
            ("code fence", r"(?m)^\s*```"),
            ("build-from-source section", r"scripts/test\.sh"),
        ]
        for label, pattern in rows:
            with self.subTest(f"no {label}"):
                self.assertIsNone(re.search(pattern, text))
        for needed in ("Install on Windows", "Menu files", "MIT"):
            with self.subTest(f"has {needed}"):
                self.assertIn(needed, text)


if __name__ == "__main__":
    unittest.main()
