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

bool ReadStream(std::FILE* stream, Text& bytes) {
    char buffer[65536];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0) {
        bytes.append(buffer, got);
    }
    return std::ferror(stream) == 0;
}

}  // namespace

bool ReadInputFile(const Text& path, Text& bytes) {
    if (path == "-") {
        return ReadStream(stdin, bytes);
    }
    const DWORD attributes = GetFileAttributesW(Widen(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return false;
    }
    std::FILE* file = _wfopen(Widen(path).c_str(), L"rb");
    if (file == nullptr) {
        return false;
    }
    const bool read = ReadStream(file, bytes);
    std::fclose(file);
    return read;
}

void PrintOut(const Text& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

void PrintError(const Text& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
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
