"""Reads what Windows reads from a 32-bit PE file: imported DLLs and resources.

Standard library only, so the tests can look at quickpick.exe without Wine or Windows tools.

    image = PeImage.Load("quickpick.exe")
    image.ImportedDlls()           -> ["KERNEL32.dll", ...] (the import and delay-import tables)
    image.Resources()              -> {(type, name): {language: bytes}}
    VersionInfo(data)              -> VersionInfo with .fixed (numbers) and .strings ({table: {key: value}})
    IconGroup(data)                -> [(width, height, bit_count, size_in_bytes, icon_id), ...]
"""
import struct

RT_ICON = 3
RT_GROUP_ICON = 14
RT_VERSION = 16
RT_MANIFEST = 24


class PeFormatError(Exception):
    pass


class PeImage:
    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise PeFormatError("no MZ header")
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise PeFormatError("no PE signature")
        self.machine, sections, _, _, _, optional_size, _ = struct.unpack_from("<HHIIIHH", data,
                                                                               pe + 4)
        optional = pe + 24
        if struct.unpack_from("<H", data, optional)[0] != 0x10B:
            raise PeFormatError("not a PE32 (32-bit) image")
        directory_count = struct.unpack_from("<I", data, optional + 92)[0]
        self.directories = [struct.unpack_from("<II", data, optional + 96 + 8 * i)
                            for i in range(directory_count)]
        self.sections = []
        table = optional + optional_size
        for i in range(sections):
            name, virtual_size, address, raw_size, raw_pointer = struct.unpack_from(
                "<8sIIII", data, table + 40 * i)
            self.sections.append((name.rstrip(b"\0"), address, max(virtual_size, raw_size),
                                  raw_pointer, raw_size))

    @staticmethod
    def Load(path):
        with open(path, "rb") as f:
            return PeImage(f.read())

    def Offset(self, rva):
        for _, address, size, raw_pointer, raw_size in self.sections:
            if address <= rva < address + size and rva - address < raw_size:
                return raw_pointer + rva - address
        raise PeFormatError(f"RVA {rva:#x} lies in no section")

    def Directory(self, index):
        return self.directories[index] if index < len(self.directories) else (0, 0)

    def CString(self, rva):
        start = self.Offset(rva)
        return self.data[start:self.data.index(b"\0", start)].decode("latin-1")

    def ImportedDlls(self):
        """The DLL names of the import table and the delay-load import table, in file order."""
        names = []
        # (directory index, descriptor size, offset of the name's RVA in a descriptor)
        for index, size, name_field in ((1, 20, 12), (13, 32, 4)):
            rva, length = self.Directory(index)
            if not rva or not length:
                continue
            at = self.Offset(rva)
            while True:
                descriptor = self.data[at:at + size]
                if len(descriptor) < size or descriptor == b"\0" * size:
                    break
                names.append(self.CString(struct.unpack_from("<I", descriptor, name_field)[0]))
                at += size
        return names

    def Resources(self):
        """{(type, name): {language: data}}; ids are ints, named entries are strings."""
        rva, _ = self.Directory(2)
        if not rva:
            return {}
        base = self.Offset(rva)
        found = {}

        def Entries(offset):
            named, numbered = struct.unpack_from("<HH", self.data, base + offset + 12)
            for i in range(named + numbered):
                key, target = struct.unpack_from("<II", self.data, base + offset + 16 + 8 * i)
                if key & 0x80000000:
                    at = base + (key & 0x7FFFFFFF)
                    length = struct.unpack_from("<H", self.data, at)[0]
                    key = self.data[at + 2:at + 2 + 2 * length].decode("utf-16-le")
                yield key, target

        for kind, kind_target in Entries(0):
            for name, name_target in Entries(kind_target & 0x7FFFFFFF):
                for language, data_entry in Entries(name_target & 0x7FFFFFFF):
                    data_rva, size = struct.unpack_from("<II", self.data, base + data_entry)
                    at = self.Offset(data_rva)
                    found.setdefault((kind, name), {})[language] = self.data[at:at + size]
        return found

    def Resource(self, kind, name):
        """The data of one resource in its only (or first) language, or None."""
        languages = self.Resources().get((kind, name))
        return next(iter(languages.values())) if languages else None


class VersionInfo:
    """A VS_VERSIONINFO resource: .fixed (VS_FIXEDFILEINFO fields), .strings, .translations."""

    FIXED_FIELDS = ("signature", "struct_version", "file_version_ms", "file_version_ls",
                    "product_version_ms", "product_version_ls", "file_flags_mask", "file_flags",
                    "file_os", "file_type", "file_subtype", "file_date_ms", "file_date_ls")

    def __init__(self, data):
        key, value, children = self.Node(data, 0)
        if key != "VS_VERSION_INFO":
            raise PeFormatError(f"version resource starts with {key!r}")
        self.fixed = dict(zip(self.FIXED_FIELDS, struct.unpack_from("<13I", value)))
        self.strings = {}
        self.translations = []
        for child_key, child_start, _ in children:
            if child_key == "StringFileInfo":
                for table, table_start, _ in self.Node(data, child_start)[2]:
                    self.strings[table] = {}
                    for name, start, end in self.Node(data, table_start)[2]:
                        self.strings[table][name] = self.Text(data, start, end)
            elif child_key == "VarFileInfo":
                for _, var_start, _ in self.Node(data, child_start)[2]:
                    _, var_value, _ = self.Node(data, var_start)
                    self.translations += [struct.unpack_from("<HH", var_value, i)
                                          for i in range(0, len(var_value) - 3, 4)]

    @staticmethod
    def Header(data, at):
        """A node's (length, value length, key, offset of its value)."""
        length, value_length, _ = struct.unpack_from("<HHH", data, at)
        key_end = at + 6
        while data[key_end:key_end + 2] != b"\0\0":
            key_end += 2
        return length, value_length, data[at + 6:key_end].decode("utf-16-le"), (key_end + 5) & ~3

    @staticmethod
    def Node(data, at):
        """The node at `at`: (key, value bytes, [(child key, child start, child end)])."""
        length, value_length, key, value_start = VersionInfo.Header(data, at)
        value = data[value_start:value_start + value_length]
        first_child = (value_start + value_length + 3) & ~3
        return key, value, VersionInfo.Children(data, first_child, at + length)

    @staticmethod
    def Children(data, at, end):
        """The nodes from `at` to `end`: [(key, start, end)]."""
        children = []
        at = (at + 3) & ~3
        while at + 6 <= end:
            length, _, key, _ = VersionInfo.Header(data, at)
            if length == 0:
                break
            children.append((key, at, at + length))
            at = (at + length + 3) & ~3
        return children

    @staticmethod
    def Text(data, at, end):
        """A String node's text. Compilers disagree on whether its value length counts characters
        or bytes, so the text is read up to its terminating zero instead."""
        _, _, _, value_start = VersionInfo.Header(data, at)
        raw = data[value_start:end]
        return raw[:len(raw) // 2 * 2].decode("utf-16-le").split("\0")[0]


def VersionNumbers(ms, ls):
    """(0x00010002, 0x00030004) -> (1, 2, 3, 4)."""
    return (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)


def IconGroup(data):
    """A GRPICONDIR resource -> [(width, height, bit_count, size_in_bytes, icon_id)], 0 read as 256."""
    _, kind, count = struct.unpack_from("<HHH", data, 0)
    if kind != 1:
        raise PeFormatError(f"icon group of type {kind}")
    entries = []
    for i in range(count):
        width, height, _, _, _, bit_count, size, icon_id = struct.unpack_from("<BBBBHHIH", data,
                                                                              6 + 14 * i)
        entries.append((width or 256, height or 256, bit_count, size, icon_id))
    return entries


def IconImageSize(data):
    """An RT_ICON image (PNG, or a DIB whose height counts the mask too) -> (width, height)."""
    if data[:8] == b"\x89PNG\r\n\x1a\n":
        return struct.unpack_from(">II", data, 16)
    header_size, width, height = struct.unpack_from("<Iii", data, 0)
    if header_size != 40:
        raise PeFormatError(f"icon image with a {header_size}-byte header")
    return width, height // 2
