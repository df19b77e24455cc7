// The checker's system needs on Windows: the UTF-16 command line, W file functions, and the
// keyboard layout of the console's thread.
#include <windows.h>
// shellapi.h and io.h build on windows.h.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>

#include "actions/send_key_script_win32.h"
#include "check/console.h"
#include "menu/file_win32.h"
#include "text/wide_win32.h"

void PrepareConsole() {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    _setmode(_fileno(stdin), _O_BINARY);
    SetConsoleOutputCP(CP_UTF8);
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

// Reads `handle` to its end (a pipe ends with ERROR_BROKEN_PIPE, a file with 0 bytes).
bool ReadHandle(HANDLE handle, Text& bytes) {
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(handle, buffer, sizeof buffer, &got, nullptr)) {
        if (got == 0) {
            return true;
        }
        bytes.append(buffer, got);
    }
    return GetLastError() == ERROR_BROKEN_PIPE;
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

bool CanOpenMenuFile(const Text& path) {
    LineReader reader;
    if (!LineReaderOpen(path, reader)) {
        return false;
    }
    LineReaderClose(reader);
    return true;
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

bool CurrentKeyLayout(KeyLayout& layout) {
    layout = KeyLayoutOf(GetKeyboardLayout(0));
    return true;
}
