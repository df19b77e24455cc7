"""quickpick.exe (and popcheck.exe) as a user's Windows sees them: format, imports, resources
(manifest, version, icon). That quickpick runs and ends is the popup scenario's part."""
import os
import re
import unittest
import xml.etree.ElementTree as ElementTree

from e2e import BIN, QUICKPICK, Scenario, objdump
from pe_image import (RT_GROUP_ICON, RT_ICON, RT_MANIFEST, RT_VERSION, IconGroup, IconImageSize,
                      PeImage, VersionInfo, VersionNumbers)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
POPCHECK = os.path.join(BIN, "popcheck.exe")


def ShippedPrograms():
    """The programs the zip holds: quickpick.exe, and popcheck.exe when it is built."""
    return [QUICKPICK] + ([POPCHECK] if os.path.exists(POPCHECK) else [])


def ProjectVersion():
    """The version CMake configured the build with ("1.0.0"), or else the one in CMakeLists.txt."""
    if os.environ.get("QP_VERSION"):
        return os.environ["QP_VERSION"]
    with open(os.path.join(ROOT, "CMakeLists.txt")) as f:
        return re.search(r"project\(quickpick VERSION (\d+\.\d+\.\d+)", f.read())[1]


def CopyrightLine():
    with open(os.path.join(ROOT, "LICENSE")) as f:
        return next(line.strip() for line in f if line.startswith("Copyright "))


# Only these may be imported: DLLs Windows always loads from its system folder (KnownDLLs), and
# comctl32, which the manifest sends to the side-by-side store. Any other imported DLL is looked
# for in the exe's own folder first, where anyone who can write there could plant one.
ALLOWED_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "msvcrt.dll", "ole32.dll",
                "shell32.dll", "advapi32.dll", "comctl32.dll"}

PLANTED = os.path.join(BIN, "planted")


class ExecutableFormat(unittest.TestCase):
    def test_is_a_32_bit_gui_program(self):
        headers = objdump(QUICKPICK)
        self.assertIn("file format pei-i386", headers)
        self.assertRegex(headers, r"Subsystem\s+00000002\s+\(Windows GUI\)")

    def test_imports_only_dlls_that_cannot_be_planted(self):
        for program in ShippedPrograms():
            with self.subTest(os.path.basename(program)):
                imports = {name.lower() for name in PeImage.Load(program).ImportedDlls()}
                self.assertIn("kernel32.dll", imports)
                self.assertEqual(imports - ALLOWED_DLLS, set())

    def test_import_reader_sees_a_dll_that_could_be_planted(self):
        # The tests' own program that imports winmm by name: the check above would catch it.
        importer = os.path.join(PLANTED, "qp_winmm_importer.exe")
        self.assertTrue(os.path.exists(importer), f"{importer} is not built")
        imports = {name.lower() for name in PeImage.Load(importer).ImportedDlls()}
        self.assertIn("winmm.dll", imports - ALLOWED_DLLS)


ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
COMPATIBILITY = "{urn:schemas-microsoft-com:compatibility.v1}"
SETTINGS_2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
SETTINGS_2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"

SUPPORTED_OS = {
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "Windows 7",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "Windows 8",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "Windows 8.1",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "Windows 10 and 11",
}


class ManifestChecks:
    """The manifest Windows reads when it creates the process: RT_MANIFEST resource 1. Windows
    ignores an element in the wrong namespace without a word, so every lookup names it."""

    PROGRAM = None

    @classmethod
    def setUpClass(cls):
        if cls.PROGRAM not in ShippedPrograms():
            raise unittest.SkipTest(f"{cls.PROGRAM} is not built")
        cls.data = PeImage.Load(cls.PROGRAM).Resource(RT_MANIFEST, 1)

    def setUp(self):
        self.assertIsNotNone(self.data, "no RT_MANIFEST resource 1 in the executable")
        self.root = ElementTree.fromstring(self.data)  # raises on XML that is not well formed

    def test_identity_carries_the_project_version(self):
        self.assertEqual(self.root.tag, ASM_V1 + "assembly")
        identity = self.root.find(ASM_V1 + "assemblyIdentity")
        self.assertIsNotNone(identity)
        self.assertEqual(identity.get("version"), ProjectVersion() + ".0")
        self.assertEqual(identity.get("processorArchitecture"), "x86")
        self.assertEqual(identity.get("type"), "win32")

    def test_runs_as_the_invoking_user(self):
        path = (f"{ASM_V3}trustInfo/{ASM_V3}security/{ASM_V3}requestedPrivileges/"
                f"{ASM_V3}requestedExecutionLevel")
        levels = self.root.findall(path)
        self.assertEqual([(e.get("level"), e.get("uiAccess")) for e in levels],
                         [("asInvoker", "false")])

    def test_declares_windows_7_to_11(self):
        path = f"{COMPATIBILITY}compatibility/{COMPATIBILITY}application/{COMPATIBILITY}supportedOS"
        declared = {e.get("Id").lower() for e in self.root.findall(path)}
        missing = {name for guid, name in SUPPORTED_OS.items() if guid not in declared}
        self.assertEqual(missing, set())


class QuickpickManifest(ManifestChecks, unittest.TestCase):
    PROGRAM = QUICKPICK

    def test_asks_for_common_controls_6_for_x86(self):
        path = f"{ASM_V1}dependency/{ASM_V1}dependentAssembly/{ASM_V1}assemblyIdentity"
        names = {e.get("name"): e for e in self.root.findall(path)}
        controls = names.get("Microsoft.Windows.Common-Controls")
        self.assertIsNotNone(controls, f"dependencies: {sorted(names)}")
        self.assertEqual(
            {k: controls.get(k) for k in ("version", "processorArchitecture", "publicKeyToken")},
            {"version": "6.0.0.0", "processorArchitecture": "x86",
             "publicKeyToken": "6595b64144ccf1df"})

    def test_is_per_monitor_dpi_aware(self):
        settings = self.root.find(f"{ASM_V3}application/{ASM_V3}windowsSettings")
        self.assertIsNotNone(settings, "no windowsSettings in an asm.v3 application element")
        aware = settings.find(SETTINGS_2005 + "dpiAware")
        awareness = settings.find(SETTINGS_2016 + "dpiAwareness")
        self.assertIsNotNone(aware, "no dpiAware (2005 namespace)")
        self.assertIsNotNone(awareness, "no dpiAwareness (2016 namespace)")
        # Windows reads dpiAware case-insensitively and dpiAwareness as a list, first known wins.
        self.assertEqual(aware.text.strip().lower(), "true/pm")
        self.assertEqual([v.strip() for v in awareness.text.split(",")][:2],
                         ["PerMonitorV2", "PerMonitor"])


class PopcheckManifest(ManifestChecks, unittest.TestCase):
    """A console program: no common controls and no DPI settings, as it draws nothing."""

    PROGRAM = POPCHECK

    def test_is_a_console_program(self):
        self.assertRegex(objdump(POPCHECK), r"Subsystem\s+00000003\s+\(Windows CUI\)")

    def test_asks_for_no_common_controls(self):
        path = f"{ASM_V1}dependency/{ASM_V1}dependentAssembly/{ASM_V1}assemblyIdentity"
        names = [e.get("name") for e in self.root.findall(path)]
        self.assertNotIn("Microsoft.Windows.Common-Controls", names)

    def test_has_no_dpi_settings(self):
        settings = self.root.findall(f"{ASM_V3}application/{ASM_V3}windowsSettings")
        self.assertEqual(settings, [], "popcheck draws nothing: no windowsSettings")


class VersionChecks:
    """What Explorer's Properties and Task Manager show, read from VS_VERSION_INFO."""

    PROGRAM = None

    @classmethod
    def setUpClass(cls):
        if cls.PROGRAM not in ShippedPrograms():
            raise unittest.SkipTest(f"{cls.PROGRAM} is not built")
        data = PeImage.Load(cls.PROGRAM).Resource(RT_VERSION, 1)
        cls.info = VersionInfo(data) if data else None

    def setUp(self):
        self.assertIsNotNone(self.info, "no VS_VERSION_INFO resource 1 in the executable")

    def test_numbers_equal_the_project_version(self):
        numbers = tuple(int(n) for n in ProjectVersion().split(".")) + (0,)
        fixed = self.info.fixed
        self.assertEqual(fixed["signature"], 0xFEEF04BD)
        for label, ms, ls in (("file", "file_version_ms", "file_version_ls"),
                              ("product", "product_version_ms", "product_version_ls")):
            with self.subTest(label):
                self.assertEqual(VersionNumbers(fixed[ms], fixed[ls]), numbers)
        self.assertEqual(fixed["file_type"], 1, "VFT_APP")
        self.assertEqual(fixed["file_os"], 0x40004, "VOS_NT_WINDOWS32")
        self.assertEqual(fixed["file_flags"] & ~fixed["file_flags_mask"], 0)

    def test_strings_name_the_program_and_its_version(self):
        tables = self.info.strings
        self.assertEqual(len(tables), 1, f"string tables: {sorted(tables)}")
        table_key, strings = next(iter(tables.items()))
        rows = [
            ("ProductName", "Quickpick"),
            ("FileVersion", ProjectVersion()),
            ("ProductVersion", ProjectVersion()),
            ("OriginalFilename", os.path.basename(self.PROGRAM)),
            ("InternalName", os.path.splitext(os.path.basename(self.PROGRAM))[0]),
            ("LegalCopyright", CopyrightLine()),
        ]
        for key, expected in rows:
            with self.subTest(key):
                self.assertEqual(strings.get(key), expected)
        with self.subTest("FileDescription"):
            self.assertRegex(strings.get("FileDescription", ""), r"^Quickpick\b.{3,}")
        # Explorer finds the strings through the translation: language and code page must match
        # the table's name (040904B0: U.S. English, UTF-16).
        with self.subTest("translation"):
            self.assertIn((int(table_key[:4], 16), int(table_key[4:], 16)),
                          self.info.translations)


class QuickpickVersion(VersionChecks, unittest.TestCase):
    PROGRAM = QUICKPICK


class PopcheckVersion(VersionChecks, unittest.TestCase):
    PROGRAM = POPCHECK


class ApplicationIcon(unittest.TestCase):
    """ICON resource 1, which Explorer shows for the exe and a shortcut to it."""

    REQUIRED_SIZES = {16, 32, 48, 256}

    def test_group_1_is_the_first_and_holds_every_size(self):
        image = PeImage.Load(QUICKPICK)
        resources = image.Resources()
        groups = [name for kind, name in resources if kind == RT_GROUP_ICON]
        self.assertIn(1, groups)
        # Explorer takes the first group: named groups sort before numbered ones.
        self.assertEqual([g for g in groups if isinstance(g, str) or g < 1], [])
        entries = IconGroup(image.Resource(RT_GROUP_ICON, 1))
        sizes = {(width, height) for width, height, _, _, _ in entries}
        self.assertLessEqual({(s, s) for s in self.REQUIRED_SIZES}, sizes)
        for width, height, bit_count, size, icon_id in entries:
            with self.subTest(f"{width}x{height}"):
                data = image.Resource(RT_ICON, icon_id)
                self.assertIsNotNone(data, f"icon image {icon_id} is missing")
                self.assertEqual(len(data), size)
                self.assertEqual(IconImageSize(data), (width, height))
                self.assertEqual(bit_count, 32)


class ApplicationIconUnderWine(Scenario):
    """The icon as the shell loads it: the image Windows picks for each size, decoded."""

    SIZES = (16, 20, 24, 32, 40, 48, 64, 256)

    def test_every_size_has_its_own_image_and_decodes(self):
        probe = os.path.join(BIN, "qp_icon_probe.exe")
        code, out = self.session.run(probe, self.session.windows_path(QUICKPICK),
                                     *(str(size) for size in self.SIZES))
        loaded = dict(line.split(" ", 1) for line in out.decode().splitlines() if line)
        for size in self.SIZES:
            with self.subTest(size):
                self.assertEqual(loaded.get(str(size)), f"{size}x{size} 32")
        self.assertEqual(code, 0)

