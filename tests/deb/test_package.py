"""The Debian package (cmake --build --preset linux --target package) as dpkg, man and lintian
see it: its metadata and file list, the programs in it, its documents and manual pages."""
import gzip
import json
import os
import re
import stat
import unittest

from deb import (BIN, DOC, LINUX_EXAMPLES, ROOT, Architecture, MissingPackage, PackagePath,
                 ProjectVersion, Read, Run, Unpacked)

PROGRAMS = ("quickpick", "popcheck")
# Every program the package installs, with its place in the build folder: the quickpick
# command, the whole program it becomes when no resident takes its start, popcheck.
EXECUTABLES = {"usr/bin/quickpick": "bin/quickpick",
               "usr/lib/quickpick/quickpick": "lib/quickpick/quickpick",
               "usr/bin/popcheck": "popcheck"}
MANUAL_PAGES = ("quickpick.1", "popcheck.1")
GNOME_UUID = "quickpick@quickpick.org"
GNOME_EXTENSION = f"usr/share/gnome-shell/extensions/{GNOME_UUID}"
# Every file the package installs; the folders that hold them come on top.
EXPECTED_FILES = set(EXECUTABLES) | {
    "usr/lib/systemd/user/quickpick-resident.service",
    "usr/share/quickpick/quickpick-resident.desktop",
    "usr/share/man/man1/quickpick.1.gz", "usr/share/man/man1/popcheck.1.gz",
    "usr/share/applications/quickpick.desktop",
    f"{GNOME_EXTENSION}/extension.js", f"{GNOME_EXTENSION}/metadata.json",
    f"{DOC}/README.md", f"{DOC}/checks.md", f"{DOC}/copyright", f"{DOC}/changelog.gz",
} | {f"{DOC}/examples/{name}" for name in LINUX_EXAMPLES}


def Field(package, name):
    return Run(["dpkg-deb", "-f", package, name]).stdout.strip()


def DepFields(text):
    """A Debian control field's value as dict of fields ("Key: value" lines; a line that begins
    with a space continues the field before it, " ." standing for an empty line)."""
    fields, key = {}, None
    for line in text.splitlines():
        if line.startswith(" ") and key:
            fields[key] += "\n" + ("" if line.strip() == "." else line[1:])
        elif ":" in line:
            key, _, value = line.partition(":")
            fields[key] = value.strip()
    return fields


def Paragraphs(text):
    """A machine-readable copyright file as a list of paragraphs, each a dict of fields."""
    return [DepFields(block) for block in re.split(r"\n\s*\n", text.strip()) if block.strip()]


def LicenceParts():
    """LICENSE -> (the copyright holder after "Copyright (c) ", the permission text)."""
    text = Read(os.path.join(ROOT, "LICENSE")).decode()
    holder = re.search(r"^Copyright \(c\) (.+)$", text, re.M).group(1)
    return holder, text[text.index("Permission is hereby granted"):].strip()


def Unwrapped(text):
    """Text with its paragraphs kept and every line break inside a paragraph made a space."""
    return "\n\n".join(" ".join(p.split()) for p in re.split(r"\n\s*\n", text.strip()))


def ElfReport(path, option):
    result = Run(["readelf", "-W", option, path])
    if result.returncode != 0:
        raise AssertionError(f"readelf {option} {path}: {result.stderr}")
    return result.stdout


def GzipHeader(data):
    """(the compression flags byte XFL, the time stamp, whether a file name is stored)."""
    return data[8], int.from_bytes(data[4:8], "little"), bool(data[3] & 0x08)


def ReadmeLintianWarnings():
    """The lintian warnings that README.md's "The Debian package" section says remain: the
    tags in backquotes after "The warnings that remain", up to the end of that item."""
    text = Read(os.path.join(ROOT, "README.md")).decode()
    section = re.search(r"^### The Debian package\n(.*?)(?=^#{1,3} )", text, re.M | re.S)
    if not section:
        return None
    listed = re.search(r"The warnings that remain[^:]*:(.*?)(?:\.\s|\n\n|\n- )",
                       section.group(1), re.S)
    return set(re.findall(r"`([a-z0-9-]+)`", listed.group(1))) if listed else None


class PackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.missing = MissingPackage()
        if cls.missing:
            return
        cls.package = PackagePath()
        cls.unpacked = Unpacked(cls.package)

    @classmethod
    def tearDownClass(cls):
        if not cls.missing:
            cls.unpacked.close()

    def setUp(self):
        self.assertIsNone(self.missing)


class Metadata(PackageTest):
    def test_is_named_after_the_version_and_architecture(self):
        self.assertEqual(os.path.basename(self.package),
                         f"quickpick_{ProjectVersion()}_{Architecture()}.deb")

    def test_control_fields(self):
        rows = [
            ("Package", "quickpick"),
            ("Version", ProjectVersion()),
            ("Architecture", Architecture()),
            ("Section", "utils"),
            ("Priority", "optional"),
            # pop-edit's last editor, sensible-editor.
            ("Recommends", "sensible-utils"),
        ]
        for name, expected in rows:
            with self.subTest(name):
                self.assertEqual(Field(self.package, name), expected)

    def test_maintainer_is_a_name_and_an_address(self):
        self.assertRegex(Field(self.package, "Maintainer"), r"^[^<>@]+ <[^<>@\s]+@[^<>@\s]+>$")

    def test_description_has_a_short_and_a_long_part(self):
        description = Field(self.package, "Description")
        summary, _, long_text = description.partition("\n")
        self.assertTrue(0 < len(summary) <= 80, f"summary of {len(summary)} characters")
        self.assertNotRegex(summary, r"(?i)^(quickpick|an? |the )", "Debian's style for a summary")
        self.assertGreater(len(long_text.split()), 30, "long description")
        for line in long_text.splitlines():
            with self.subTest(line=line):
                self.assertTrue(line.startswith(" ") and len(line) <= 81, "not a description line")

    def test_depends_names_the_package_of_every_library_the_programs_load(self):
        """Depends comes from dpkg-shlibdeps: every NEEDED library of both programs is owned by
        a package that Depends names (with the lowest version the symbols used need, where the
        library's package says one), and it names nothing else."""
        depends = {}
        for alternative in Field(self.package, "Depends").split(","):
            match = re.match(r"\s*([a-z0-9.+-]+)\s*(\(>= [^)]+\))?\s*$", alternative)
            self.assertIsNotNone(match, f"Depends entry {alternative!r}")
            depends[match.group(1)] = match.group(2)
        multiarch = Run(["dpkg-architecture", "-qDEB_HOST_MULTIARCH"]).stdout.strip()
        owners = set()
        for program in EXECUTABLES:
            dynamic = ElfReport(self.unpacked.path(program), "-d")
            for soname in re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", dynamic):
                found = Run(["dpkg", "-S", f"*/{multiarch}/{soname}"])
                self.assertEqual(found.returncode, 0, f"no package holds {soname}")
                owners |= {line.split(":")[0] for line in found.stdout.splitlines()}
        self.assertIn("libc6", owners)
        self.assertEqual(set(depends), owners)


    def test_apt_installs_it_with_what_it_depends_on(self):
        """What README's `apt install ./quickpick_VERSION_ARCH.deb` does, simulated: apt reads
        the file as a package and finds everything it depends on."""
        simulated = Run(["apt-get", "install", "--simulate", "--no-install-recommends",
                         os.path.abspath(self.package)])
        self.assertEqual(simulated.returncode, 0, simulated.stdout + simulated.stderr)
        version = re.escape(ProjectVersion())
        # On a machine that has this version installed already, apt has nothing to do.
        self.assertRegex(simulated.stdout, rf"(?m)^Inst quickpick .*\({version} |"
                         rf"^quickpick is already the newest version \({version}\)")


class Files(PackageTest):
    def entries(self):
        """dpkg-deb -c as {path: (mode string, owner/group)}."""
        entries = {}
        for line in Run(["dpkg-deb", "-c", self.package]).stdout.splitlines():
            mode, owner, _size, _date, _time, name = line.split(None, 5)
            entries[name.removeprefix("./").rstrip("/")] = (mode, owner)
        entries.pop("", None)
        return entries

    def test_holds_exactly_the_programs_pages_and_documents(self):
        entries = self.entries()
        files = {name for name, (mode, _) in entries.items() if not mode.startswith("d")}
        self.assertEqual(files, EXPECTED_FILES)
        folders = {name for name, (mode, _) in entries.items() if mode.startswith("d")}
        holding = {"/".join(f.split("/")[:i]) for f in files for i in range(1, f.count("/") + 1)}
        self.assertEqual(folders, holding)

    def test_owner_and_permissions(self):
        for name, (mode, owner) in sorted(self.entries().items()):
            if mode.startswith("d"):
                expected = "drwxr-xr-x"
            elif name in EXECUTABLES:
                expected = "-rwxr-xr-x"
            else:
                expected = "-rw-r--r--"
            with self.subTest(name):
                self.assertEqual((mode, owner), (expected, "root/root"))


class Programs(PackageTest):
    def test_are_the_ones_built(self):
        for program, built in EXECUTABLES.items():
            with self.subTest(program):
                # Differing bytes mean a package older than the build: build the package again.
                self.assertTrue(Read(self.unpacked.path(program)) ==
                                Read(os.path.join(BIN, built)),
                                f"{program} differs from {BIN}/{built}")

    def test_are_stripped_and_have_no_run_path(self):
        rows = [
            ("no symbol table or debugging sections", "-S", r"\s\.(symtab|debug_\w+)\s"),
            ("no run path", "-d", r"\((RPATH|RUNPATH)\)"),
        ]
        for program in EXECUTABLES:
            path = self.unpacked.path(program)
            for what, option, pattern in rows:
                with self.subTest(program=program, what=what):
                    found = re.search(pattern, ElfReport(path, option))
                    self.assertIsNone(found, found and found.group(0))
            with self.subTest(program=program, what="dynamic symbols kept"):
                self.assertIn(".dynsym", ElfReport(path, "-S"))


class Documents(PackageTest):
    def test_are_the_repository_files(self):
        rows = [(f"{DOC}/README.md", "README.md"), (f"{DOC}/checks.md", "docs/checks.md")]
        rows += [(f"{DOC}/examples/{name}", f"examples/linux/{name}") for name in LINUX_EXAMPLES]
        for packaged, source in rows:
            with self.subTest(packaged):
                self.assertEqual(Read(self.unpacked.path(packaged)),
                                 Read(os.path.join(ROOT, source)))

    def test_the_desktop_file_grants_kwins_fake_input_to_the_installed_program(self):
        # KWin matches Exec= against the absolute path of the client's executable, which is the
        # whole program the command execs: a relative or a wrong path grants nothing.
        text = Read(self.unpacked.path("usr/share/applications/quickpick.desktop")).decode()
        lines = text.splitlines()
        self.assertEqual(lines[0], "[Desktop Entry]")
        fields = dict(line.split("=", 1) for line in lines[1:] if "=" in line)
        self.assertEqual(fields.get("Exec"), "/usr/lib/quickpick/quickpick")
        self.assertTrue(os.path.isfile(self.unpacked.path(fields["Exec"].lstrip("/"))))
        self.assertIn("org_kde_kwin_fake_input",
                      fields.get("X-KDE-Wayland-Interfaces", "").split(","))
        self.assertEqual(fields.get("NoDisplay"), "true")

    def test_the_gnome_shell_extension_answers_the_installed_program_alone(self):
        # The form for GNOME Shell 43 (Debian 12's): init() in imports.* style; its uuid is
        # its folder's name, as the shell wants; no file beside it allows another caller.
        metadata = json.loads(Read(self.unpacked.path(f"{GNOME_EXTENSION}/metadata.json")))
        self.assertEqual(metadata["uuid"], GNOME_UUID)
        self.assertIn("43", metadata["shell-version"])
        self.assertIsInstance(metadata["version"], int)
        script = Read(self.unpacked.path(f"{GNOME_EXTENSION}/extension.js")).decode()
        self.assertIn("const QP_INSTALLED_CALLER = '/usr/lib/quickpick/quickpick';", script)
        self.assertIn("function init()", script)
        self.assertIsNone(re.search(r"^(import|export) ", script, re.M),
                          "an ES module, which GNOME Shell 43 cannot load")
        self.assertFalse(os.path.exists(
            self.unpacked.path(f"{GNOME_EXTENSION}/allowed-callers")))

    def test_copyright_is_machine_readable_and_says_what_the_licence_says(self):
        paragraphs = Paragraphs(Read(self.unpacked.path(f"{DOC}/copyright")).decode())
        holder, permission = LicenceParts()
        header = paragraphs[0]
        self.assertEqual(header.get("Format"),
                         "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/")
        files = [p for p in paragraphs if "Files" in p]
        self.assertEqual([(p["Files"], p.get("Copyright"), p.get("License")) for p in files],
                         [("*", holder, "Expat")])
        licences = [p["License"] for p in paragraphs if "License" in p and "Files" not in p]
        self.assertEqual(len(licences), 1)
        name, _, text = licences[0].partition("\n")
        self.assertEqual(name, "Expat")
        self.assertEqual(Unwrapped(text), Unwrapped(permission))

    def test_changelog_is_the_repository_changelog_of_this_version(self):
        data = Read(self.unpacked.path(f"{DOC}/changelog.gz"))
        source = os.path.join(ROOT, "packaging", "debian", "changelog")
        self.assertEqual(gzip.decompress(data), Read(source))
        self.assertEqual(GzipHeader(data), (2, 0, False), "gzip -9n")
        parsed = DepFields(Run(["dpkg-parsechangelog", "-l", source]).stdout)
        self.assertEqual((parsed.get("Source"), parsed.get("Version")),
                         ("quickpick", ProjectVersion()))


class ManualPages(PackageTest):
    def test_are_the_repository_pages_with_the_version_compressed_as_debian_wants(self):
        for page in MANUAL_PAGES:
            data = Read(self.unpacked.path(f"usr/share/man/man1/{page}.gz"))
            with self.subTest(page):
                self.assertEqual(GzipHeader(data), (2, 0, False), "gzip -9n")
                source = Read(os.path.join(ROOT, "docs", "man", page + ".in"))
                self.assertEqual(gzip.decompress(data),
                                 source.replace(b"@PROJECT_VERSION@", ProjectVersion().encode()))

    def test_render_without_warnings(self):
        env = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80", MAN_KEEP_FORMATTING="")
        for page in MANUAL_PAGES:
            name = page.split(".")[0]
            with self.subTest(page):
                shown = Run(["man", "--warnings", "-l",
                             self.unpacked.path(f"usr/share/man/man1/{page}.gz")], env=env)
                self.assertEqual((shown.returncode, shown.stderr), (0, ""))
                self.assertRegex(shown.stdout, rf"^{name.upper()}\(1\) ")
                self.assertRegex(shown.stdout, rf"\nNAME\n\s+{name}\s+- ")
                self.assertRegex(shown.stdout,
                                 rf"\nQuickpick {re.escape(ProjectVersion())} .*{name.upper()}\(1\)")
                # The pages it points to are the package's own.
                see_also = shown.stdout.partition("\nSEE ALSO\n")[2].partition("\n\n")[0]
                named = re.findall(r"([a-z-]+)\((\d)\)", see_also)
                self.assertTrue(named, "no SEE ALSO section")
                for other, section in named:
                    self.assertIn(f"{other}.{section}", MANUAL_PAGES)


    def test_explain_every_option_and_choice_the_programs_help_names(self):
        """A manual page that falls behind its program: an option or a value of one (a
        layout, a platform) that --help names and the page's OPTIONS (or, for a program
        without options, DESCRIPTION) does not explain."""
        for program in PROGRAMS:
            with self.subTest(program):
                helped = Run([os.path.join(BIN, EXECUTABLES[f"usr/bin/{program}"]), "--help"])
                self.assertEqual(helped.returncode, 0, helped.stderr)
                options = set(re.findall(r"(?<![\w-])--?[a-z][a-z-]*", helped.stdout))
                choices = {word for group in re.findall(r"\b[a-z]+(?:\|[a-z]+)+\b",
                                                        helped.stdout)
                           for word in group.split("|")}
                shown = Run(["man", "-l", self.unpacked.path(f"usr/share/man/man1/{program}.1.gz")],
                            env=dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80")).stdout
                sections = dict(re.findall(r"(?ms)^([A-Z][A-Z ]+)\n(.*?)(?=^[A-Z]|\Z)", shown))
                explained = sections.get("OPTIONS", sections.get("DESCRIPTION", ""))
                for word in sorted(options | choices):
                    self.assertRegex(explained, rf"(?<![\w-]){re.escape(word)}(?![\w-])",
                                     f"{program} --help names {word}; its manual page does not "
                                     "explain it")


class Lintian(PackageTest):
    def test_no_error_and_the_warnings_the_readme_lists(self):
        result = Run(["lintian", "--no-tag-display-limit", self.package])
        tags = re.findall(r"^([EW]): quickpick[^:]*: (\S+)", result.stdout, re.M)
        errors = sorted({tag for kind, tag in tags if kind == "E"})
        self.assertEqual(errors, [], result.stdout)
        listed = ReadmeLintianWarnings()
        self.assertIsNotNone(listed, "README.md's 'The Debian package' section lists no "
                             "remaining warnings")
        self.assertEqual(sorted({tag for kind, tag in tags if kind == "W"}), sorted(listed),
                         "lintian's warnings and those README.md lists:\n" + result.stdout)


if __name__ == "__main__":
    unittest.main()
