// The checker's system needs on Windows: the UTF-16 command line, W file functions, and the
// keyboard layout of the console's thread.
#include <windows.h>
// shellapi.h and io.h build on windows.h.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>

#include "actions/send_key_script_win32.h"
#include "check/console.h"
#include "menu/menu_file_io.h"
#include "text/wide_win32.h"

void PrepareConsole() {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    _setmode(_fileno(stdin), _O_BINARY);
    SetConsoleOutputCP(CP_UTF8);
}

namespace {

// A console gets the text as UTF-16 characters; a file or a pipe gets its UTF-8 bytes.
void WriteTo(DWORD which, std::FILE* stream, const Text& text) {
    const HANDLE handle = GetStdHandle(which);
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode)) {
        std::fflush(stream);
        const std::wstring wide = Widen(text);
        size_t done = 0;
        while (done < wide.size()) {
            // Bounded pieces, as some consoles refuse one very large write; a surrogate pair
            // stays whole.
            size_t piece = std::min<size_t>(wide.size() - done, 8192);
            if (piece > 1 && wide[done + piece - 1] >= 0xD800 && wide[done + piece - 1] < 0xDC00) {
                --piece;
            }
            DWORD written = 0;
            if (!WriteConsoleW(handle, wide.data() + done, static_cast<DWORD>(piece), &written,
                               nullptr) ||
                written == 0) {
                return;
            }
            done += written;
        }
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stream);
}

}  // namespace

void WriteOut(const Text& text) {
    WriteTo(STD_OUTPUT_HANDLE, stdout, text);
}

void WriteError(const Text& text) {
    WriteTo(STD_ERROR_HANDLE, stderr, text);
}

std::vector<Text> ConsoleArguments(int, char**) {
    std::vector<Text> arguments;
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) {
        return arguments;
    }
    for (int i = 1; i < count; ++i) {
        arguments.push_back(Narrow(wide[i], wcslen(wide[i])));
    }
    LocalFree(wide);
    return arguments;
}

namespace {

// Reads `handle` to its end (a pipe ends with ERROR_BROKEN_PIPE, a file with 0 bytes), or
// to one byte past the program's limit.
bool ReadHandle(HANDLE handle, Text& bytes) {
    char buffer[65536];
    const size_t most = kMenuFileSizeLimit + 1;
    DWORD got = 0;
    while (bytes.size() < most &&
           ReadFile(handle, buffer,
                    static_cast<DWORD>(std::min(sizeof buffer, most - bytes.size())), &got,
                    nullptr)) {
        if (got == 0) {
            return true;
        }
        bytes.append(buffer, got);
    }
    return bytes.size() >= most || GetLastError() == ERROR_BROKEN_PIPE;
}

}  // namespace

bool ReadInputFile(const Text& path, Text& bytes) {
    if (path == "-") {
        return ReadHandle(GetStdHandle(STD_INPUT_HANDLE), bytes);
    }
    const HANDLE file = CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    const bool read = ReadHandle(file, bytes);
    CloseHandle(file);
    return read;
}

int64_t MenuPathSize(const Text& path) {
    return QueryPathSize(path);
}

// The program's own LoadMenuLines; a file it opens and still refuses is too large.
MenuFileRead ReadMenuFileAsProgram(const Text& path) {
    LineReader reader;
    if (!LineReaderOpen(path, reader)) {
        return MenuFileRead::CannotOpen;
    }
    LineReaderClose(reader);
    MenuLineList lines;
    return LoadMenuLines(path, lines) ? MenuFileRead::Read : MenuFileRead::TooLarge;
}

Text OwnDirectory(const char*) {
    wchar_t path[32768];
    const DWORD length = GetModuleFileNameW(nullptr, path, 32768);
    if (length == 0 || length >= 32768) {
        return "";
    }
    return PathDirPart(Narrow(path, length));
}

char DirectorySeparator() {
    return '\\';
}

// A path is looked at where it points; a bare name is searched for as CreateProcess would
// find it (the checker's folder, the current one, the system folders, PATH).
ProgramPresence FindProgramFromHere(const Text& program) {
    const std::wstring wide = Widen(program);
    if (program.find_first_of("\\/:") != Text::npos) {
        return GetFileAttributesW(wide.c_str()) == INVALID_FILE_ATTRIBUTES
                   ? ProgramPresence::NotFound
                   : ProgramPresence::Found;
    }
    wchar_t found[MAX_PATH];
    return SearchPathW(nullptr, wide.c_str(), nullptr, MAX_PATH, found, nullptr) == 0
               ? ProgramPresence::NotFound
               : ProgramPresence::Found;
}

// Windows' files are not the ones a Linux desktop would look through.
ProgramPresence FindLinuxProgramFromHere(const Text&) {
    return ProgramPresence::Unknown;
}

bool CurrentKeyLayout(KeyLayout& layout) {
    layout = KeyLayoutOf(GetKeyboardLayout(0));
    return true;
}

Text NativePlatformName() {
    return "windows";
}
