// The checker's system needs away from Windows, through the C library.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "check/console.h"
#include "menu/menu_file.h"
#include "system/startable_program.h"

// Streams here have no text mode that rewrites line ends, so nothing needs switching.
void PrepareConsole() {}

void WriteOut(const Text& text) {
    // The length is passed explicitly, so a NUL byte inside the text does not end the output.
    std::fwrite(text.data(), 1, text.size(), stdout);
}

void WriteError(const Text& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
}

std::vector<Text> ConsoleArguments(int argc, char** argv) {
    std::vector<Text> arguments;
    // Starts at 1 to skip the program's name; the bytes are taken as UTF-8 without conversion.
    for (int i = 1; i < argc; ++i) {
        arguments.push_back(argv[i]);
    }
    return arguments;
}

namespace {

bool ReadStream(std::FILE* stream, Text& bytes) {
    char buffer[65536];
    const size_t most = kMenuFileSizeLimit + 1;
    size_t got = 0;
    // Each read asks for no more than is still missing, so bytes stops exactly at the limit plus
    // one even though the buffer is larger.
    while (bytes.size() < most &&
           (got = std::fread(buffer, 1, std::min(sizeof buffer, most - bytes.size()), stream)) >
               0) {
        bytes.append(buffer, got);
    }
    // fread returns 0 both at the end and on an error; only ferror tells them apart. After a
    // failure, bytes may hold the part already read.
    return std::ferror(stream) == 0;
}

}  // namespace

bool ReadInputFile(const Text& path, Text& bytes) {
    if (path == "-") {
        return ReadStream(stdin, bytes);
    }
    struct stat info {};
    // Directories are refused before fopen, which can succeed on one for reading and fail only at
    // the first read.
    if (stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) {
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    const bool read = ReadStream(file, bytes);
    std::fclose(file);
    return read;
}

int64_t MenuPathSize(const Text& path) {
    struct stat info {};
    // Any failure of stat counts as "nothing there", a directory on the way that may not be
    // searched included.
    if (path.empty() || stat(path.c_str(), &info) != 0) {
        return -1;
    }
    return S_ISDIR(info.st_mode) ? -2 : static_cast<int64_t>(info.st_size);
}

// The bytes as far as the program would read them, through its own reading
// (ReadMenuLinesWithinLimit), with the size the system gives.
MenuFileRead ReadMenuFileAsProgram(const Text& path) {
    Text bytes;
    const int64_t size = MenuPathSize(path);
    // A negative size covers both a missing path (-1) and a directory (-2).
    if (size < 0 || !ReadInputFile(path, bytes)) {
        return MenuFileRead::CannotOpen;
    }
    MemoryBlocks memory{bytes.data(), bytes.size(), 0};
    LineReader reader = LineReaderOverMemory(memory);
    MenuLineList lines;
    // Takes the size from stat, not bytes.size(), which stops one byte past the limit. The lines
    // are dropped; only the verdict is kept.
    return ReadMenuLinesWithinLimit(reader, static_cast<uint64_t>(size), lines)
               ? MenuFileRead::Read
               : MenuFileRead::TooLarge;
}

Text OwnDirectory(const char* argv0) {
    return argv0 == nullptr ? Text() : PathDirPart(argv0);
}

char DirectorySeparator() {
    return '/';
}

// Only paths of this system can be looked for; a Windows path cannot be told from here.
ProgramPresence FindProgramFromHere(const Text& program) {
    // Relative paths, bare names and the empty text end here too, not just "C:\..." paths.
    if (TextLeft(program, 1) != "/") {
        return ProgramPresence::Unknown;
    }
    struct stat info {};
    return stat(program.c_str(), &info) == 0 ? ProgramPresence::Found : ProgramPresence::NotFound;
}

ProgramPresence FindLinuxProgramFromHere(const Text& word) {
    return IsStartableProgram(word) ? ProgramPresence::Found : ProgramPresence::NotFound;
}

bool CurrentKeyLayout(KeyLayout&) {
    // The layout is left untouched, so a caller may use it only after true.
    return false;
}

Text NativePlatformName() {
    return "linux";
}
