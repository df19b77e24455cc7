#include <windows.h>

#include <string>

#include "menu/menu_file_io.h"
#include "text/wide_win32.h"

namespace {

const int kPathLimit = MAX_PATH;  // 260: only this many characters of a path are looked at

int FileRefill(void* source, char* block, int capacity) {
    DWORD read = 0;
    if (!ReadFile(static_cast<HANDLE>(source), block, static_cast<DWORD>(capacity), &read,
                  nullptr)) {
        return 0;  // a failed read ends the file: the lines read so far stand
    }
    return static_cast<int>(read);
}

bool IsDriveName(const Text& path) {
    return (TextLength(path) == 2 || TextLength(path) == 3) && path[1] == ':';
}

}  // namespace

// "c:" or "c:\" -> -2 when the drive exists; "c:\dir\\" -> -2; "c:\a.pop" -> its size;
// "c:\none.pop" -> -1; "" -> -1. Trailing backslashes are dropped before the search, so
// "c:\a.pop\" is the file too.
int64_t QueryPathSize(const Text& path) {
    if (path.empty()) {
        return -1;
    }
    Text name = TextLeft(path, static_cast<int>(Utf8ByteIndexOfChar(path, kPathLimit)));
    if (IsDriveName(name)) {
        if (TextLength(name) == 2) {
            name += "\\";
        }
        return GetDriveTypeW(Widen(name).c_str()) > DRIVE_NO_ROOT_DIR ? -2 : -1;
    }
    while (!name.empty() && name.back() == '\\') {
        name.pop_back();
    }

    const std::wstring wideName = Widen(name);
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(wideName.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        // The search finds nothing for a share's root, "\\server\share"; the attributes do.
        if (TextLeft(name, 2) == "\\\\") {
            const DWORD attributes = GetFileAttributesW(wideName.c_str());
            if (attributes != INVALID_FILE_ATTRIBUTES &&
                (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                return -2;
            }
        }
        return -1;
    }
    FindClose(search);
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return -2;
    }
    return static_cast<int64_t>((static_cast<uint64_t>(found.nFileSizeHigh) << 32) |
                                found.nFileSizeLow);
}

// Other readers may share the file, writers may not: a file that another process holds open
// for writing is refused, and nobody can write to it while it is read.
bool LineReaderOpen(const Text& path, LineReader& reader) {
    if (path.empty()) {
        return false;
    }
    HANDLE file = CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    LineReaderStart(reader, FileRefill, file);
    return true;
}

void LineReaderClose(LineReader& reader) {
    // Only a reader that LineReaderOpen started holds a file handle.
    if (reader.Refill == FileRefill && reader.Source != nullptr) {
        CloseHandle(static_cast<HANDLE>(reader.Source));
    }
    reader = LineReader();  // frees the block
}

// The size comes from the open handle, so that it is the size of the file that is read.
bool LoadMenuLines(const Text& path, MenuLineList& lines, MenuEncoding* encoding) {
    LineReader reader;
    if (!LineReaderOpen(path, reader)) {
        return false;
    }
    LARGE_INTEGER size;
    if (!GetFileSizeEx(static_cast<HANDLE>(reader.Source), &size)) {
        size.QuadPart = 0;  // unknown: the byte limit still holds while it is read
    }
    const bool read =
        ReadMenuLinesWithinLimit(reader, static_cast<uint64_t>(size.QuadPart), lines, encoding);
    LineReaderClose(reader);
    return read;
}
