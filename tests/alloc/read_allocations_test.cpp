// The allocations of reading a menu file, counted: this program links the counting operator
// new (tests/alloc/counting_new.cpp), so it is a test program of its own. Reading allocates
// the reader's block, one line buffer reused for every line, the UTF-16 buffer of the
// system's ANSI conversion on Windows, and one string for each kept line that is too long
// to live inside the string itself; a dropped line costs nothing. The same rows run natively
// (ANSI through the Windows-1252 table) and under Wine (ANSI through the system).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "counting_new.h"
#include "menu/line_reader.h"
#include "menu/menu_file.h"

namespace {

// Hands out the bytes a block at a time without saying how many there are, as a pipe does.
struct UnsizedSource {
    const std::string* data = nullptr;
    size_t offset = 0;
};

int UnsizedRefill(void* source, char* block, int capacity) {
    UnsizedSource& s = *static_cast<UnsizedSource*>(source);
    const size_t count = std::min(s.data->size() - s.offset, static_cast<size_t>(capacity));
    s.data->copy(block, count, s.offset);
    s.offset += count;
    return static_cast<int>(count);
}

std::string Repeat(const std::string& line, int count) {
    std::string file;
    for (int k = 0; k < count; ++k) {
        file += line;
    }
    return file;
}

// Longer than the room inside a string of any common standard library (15 or 22 bytes), so
// each such kept line needs an allocation of its own.
const std::string kAnsiLine = "Caf\xE9 au lait, s'il vous pla\xEEt=coffee{ENTER}\r\n";
const std::string kUtf8Line = "Caf\xC3\xA9 au lait, s'il vous pla\xC3\xAEt=coffee{ENTER}\r\n";

// The reader's block, the line buffer (which grows twice at most when the source's size is
// known: to a block, then to the rest of the source) and the UTF-16 buffer of the system's
// conversion.
const size_t kPerFile = 4;

struct AllocationCase {
    const char* name;
    std::string file;
    bool sized;         // the source says how many bytes it holds
    size_t kept;        // lines kept
    size_t ownStrings;  // of them, the ones longer than 22 bytes
    size_t extra;       // allocations beyond kPerFile that the case may take
};

TEST(ReadAllocations, AtMostOnePerKeptLineAndAFewPerFile) {
    const std::string megabyteLine(1000000, 'x');
    const AllocationCase cases[] = {
        {"a line of 10^6 bytes", megabyteLine, true, 1, 1, 0},
        // Without a size the buffer doubles from 4 KiB to 1 MiB: eight times.
        {"a line of 10^6 bytes from a source without a size", megabyteLine, false, 1, 1, 8},
        {"lines of 5,000 bytes", Repeat(std::string(5000, 'y') + "\r\n", 300), true, 300, 300, 0},
        {"10,000 lines of 40 spaces, then one kept",
         Repeat(std::string(40, ' ') + "\r\n", 10000) + std::string(30, 'k'), true, 1, 1, 0},
        {"short lines", Repeat("Go=ab{ENTER}\n", 10000), true, 10000, 0, 0},
        {"ANSI lines are converted into their kept strings", Repeat(kAnsiLine, 2000), true, 2000,
         2000, 0},
        // The first line is valid UTF-8 until the second shows the file to be ANSI: it alone
        // is converted again at the end.
        {"ANSI lines after one that looked like UTF-8", kUtf8Line + Repeat(kAnsiLine, 2000), true,
         2001, 2001, 1},
        {"UTF-8 lines with a mark", "\xEF\xBB\xBF" + Repeat(kUtf8Line, 2000), true, 2000, 2000, 0},
        {"lone CRs", std::string(100000, '\r'), true, 0, 0, 0},
    };
    for (const AllocationCase& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryBlocks memory{c.file.data(), c.file.size(), 0};
        UnsizedSource unsized{&c.file, 0};
        MenuLineList lines;
        lines.reserve(c.kept);  // the list's own growth is not the reading's

        const size_t before = AllocationsSoFar();
        LineReader reader;
        if (c.sized) {
            reader = LineReaderOverMemory(memory);
        } else {
            LineReaderStart(reader, UnsizedRefill, &unsized);
        }
        ReadMenuLines(reader, lines);
        const size_t made = AllocationsSoFar() - before;

        EXPECT_EQ(lines.size(), c.kept);
        EXPECT_GE(made, c.ownStrings + 1);  // the block, and a string for each long kept line
        EXPECT_LE(made, c.ownStrings + kPerFile + c.extra);
    }
}

}  // namespace
