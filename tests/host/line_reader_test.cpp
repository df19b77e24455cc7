// Line splitting through the read-ahead block, over memory and over sources that hand out
// short blocks, so that terminators land on every side of a block boundary.
#include "menu/line_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "support/line_facts.h"

namespace {

// Hands out its bytes `chunk` at a time (at most the capacity asked for), as a pipe or a slow
// file might; counts the refills and remembers the largest capacity it was offered.
struct ChunkedSource {
    std::string data;
    size_t chunk = 1;
    size_t offset = 0;
    int refills = 0;
    int largestCapacity = 0;
};

int ChunkedRefill(void* source, char* block, int capacity) {
    ChunkedSource& s = *static_cast<ChunkedSource*>(source);
    ++s.refills;
    s.largestCapacity = std::max(s.largestCapacity, capacity);
    const size_t count =
        std::min({s.chunk, s.data.size() - s.offset, static_cast<size_t>(capacity)});
    std::memcpy(block, s.data.data() + s.offset, count);
    s.offset += count;
    return static_cast<int>(count);
}

// Every line as loading reads them (the first before the first end test), read into one
// buffer, and how each ended, as "crlf lf end".
struct ReadLines {
    std::vector<std::string> lines;
    std::string ends;
};

ReadLines AllLines(LineReader& reader) {
    ReadLines read;
    std::string line = "left over from before";
    do {
        const LineTerminator end = LineReaderNext(reader, line);
        read.lines.push_back(line);
        read.ends += std::string(read.ends.empty() ? "" : " ") + TerminatorName(end);
    } while (!LineReaderAtEnd(reader));
    return read;
}

ReadLines LinesOverMemory(const std::string& bytes) {
    MemoryBlocks memory{bytes.data(), bytes.size(), 0};
    LineReader reader = LineReaderOverMemory(memory);
    return AllLines(reader);
}

ReadLines LinesInChunks(const std::string& bytes, size_t chunk) {
    ChunkedSource source{bytes, chunk};
    LineReader reader;
    LineReaderStart(reader, ChunkedRefill, &source);
    return AllLines(reader);
}

using Lines = std::vector<std::string>;

struct SplitCase {
    const char* name;
    std::string bytes;
    Lines expected;
    std::string ends;
};

const std::vector<SplitCase>& SplitCases() {
    static const std::vector<SplitCase> cases = {
        {"mixed CR LF, LF, lone CR", "a\r\nb\nc\rd", {"a", "b", "c", "d"}, "crlf lf cr end"},
        {"CR CR LF", "a\r\r\nb", {"a", "", "b"}, "cr crlf end"},
        {"LF CR LF", "a\n\r\nb", {"a", "", "b"}, "lf crlf end"},
        {"LF CR", "a\n\rb", {"a", "", "b"}, "lf cr end"},
        {"NUL splits a line", Bytes("ab\0cd"), {"ab", "cd"}, "nul end"},
        {"NUL then LF", Bytes("a\0\nb"), {"a", "", "b"}, "nul lf end"},
        {"CR then NUL", Bytes("a\r\0b"), {"a", "", "b"}, "cr nul end"},
        {"last line without terminator", "one\ntwo", {"one", "two"}, "lf end"},
        {"terminated last line", "one\ntwo\n", {"one", "two"}, "lf lf"},
        {"CR as the last byte", "one\r", {"one"}, "cr"},
        {"CR LF as the last bytes", "one\r\n", {"one"}, "crlf"},
        {"byte-order mark kept", "\xEF\xBB\xBF>Sub\n<", {"\xEF\xBB\xBF>Sub", "<"}, "lf end"},
        {"empty data gives one empty line", "", {""}, "end"},
        {"a lone terminator", "\n", {""}, "lf"},
        {"blank lines are lines here", "\n\n x \n", {"", "", " x "}, "lf lf lf"},
        {"tabs and spaces are kept", "\t a\t \n", {"\t a\t "}, "lf"},
        {"bytes above 0x7F", "\xE9t\xE9\r\n\xFF", {"\xE9t\xE9", "\xFF"}, "crlf end"},
    };
    return cases;
}

TEST(LineReader, SplitsAtEveryTerminatorKind) {
    for (const SplitCase& c : SplitCases()) {
        SCOPED_TRACE(c.name);
        const ReadLines read = LinesOverMemory(c.bytes);
        EXPECT_EQ(read.lines, c.expected);
        EXPECT_EQ(read.ends, c.ends);
    }
}

// Short blocks put each terminator, and each CR LF pair, across a refill somewhere; the
// lines must not change.
TEST(LineReader, GivesTheSameLinesWhateverTheBlocksHold) {
    for (size_t chunk : {1, 2, 3, 5}) {
        for (const SplitCase& c : SplitCases()) {
            SCOPED_TRACE(std::string(c.name) + ", blocks of " + std::to_string(chunk));
            const ReadLines read = LinesInChunks(c.bytes, chunk);
            EXPECT_EQ(read.lines, c.expected);
            EXPECT_EQ(read.ends, c.ends);
        }
    }
}

TEST(LineReader, KeepsCrLfTogetherAcrossTheBlockBoundary) {
    const std::string head(kLineReaderBlockSize - 1, 'x');  // the CR is the block's last byte
    const struct {
        const char* name;
        std::string bytes;
        Lines expected;
        std::string ends;
    } cases[] = {
        {"CR LF straddles", head + "\r\nnext", {head, "next"}, "crlf end"},
        {"CR, then a line in the next block", head + "\rnext", {head, "next"}, "cr end"},
        {"CR, then an empty line", head + "\r\rnext", {head, "", "next"}, "cr cr end"},
        {"CR ends the data with the block", head + "\r", {head}, "cr"},
        {"LF opens the next block", head + "x\nnext", {head + "x", "next"}, "lf end"},
        {"NUL opens the next block", head + "x" + Bytes("\0next"), {head + "x", "next"}, "nul end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadLines read = LinesOverMemory(c.bytes);
        EXPECT_EQ(read.lines, c.expected);
        EXPECT_EQ(read.ends, c.ends);
    }
}

TEST(LineReader, ReadsLongLinesWholeOneBlockPerRefill) {
    std::string longLine;
    for (int i = 0; i < 10000; ++i) {
        longLine.push_back(static_cast<char>('a' + i % 26));
    }
    const std::string longer(3 * kLineReaderBlockSize + 17, 'y');
    ChunkedSource source{longLine + "\r\n" + longer + "\nend", static_cast<size_t>(-1)};
    LineReader reader;
    LineReaderStart(reader, ChunkedRefill, &source);

    EXPECT_EQ(AllLines(reader).lines, (Lines{longLine, longer, "end"}));
    EXPECT_EQ(source.largestCapacity, kLineReaderBlockSize);
    const size_t blocks = (source.data.size() + kLineReaderBlockSize - 1) / kLineReaderBlockSize;
    // One refill per block, and the final empty one; the end test asks once more.
    EXPECT_LE(source.refills, static_cast<int>(blocks) + 2);
}

TEST(LineReader, AtEndDoesNotConsume) {
    MemoryBlocks memory{"ab\ncd", 5, 0};
    LineReader reader = LineReaderOverMemory(memory);
    EXPECT_FALSE(LineReaderAtEnd(reader));
    EXPECT_FALSE(LineReaderAtEnd(reader));
    EXPECT_EQ(LineReaderNext(reader), "ab");
    EXPECT_FALSE(LineReaderAtEnd(reader));
    EXPECT_EQ(LineReaderNext(reader), "cd");
    EXPECT_TRUE(LineReaderAtEnd(reader));
    EXPECT_EQ(LineReaderNext(reader), "");
    EXPECT_TRUE(LineReaderAtEnd(reader));
}

TEST(LineReader, ANeverStartedReaderIsAtItsEnd) {
    LineReader reader;
    EXPECT_TRUE(LineReaderAtEnd(reader));
    EXPECT_EQ(LineReaderNext(reader), "");
}

// The reader passes over bytes in groups; a terminator must be found at every place in a
// group, among bytes that sit close to the terminators' values.
TEST(LineReader, FindsTerminatorsAtEveryOffsetAmongControlBytes) {
    const struct {
        const char* name;
        char filler;
    } fillers[] = {
        {"letters", 'x'},     {"tabs", '\t'},   {"vertical tabs", '\v'},
        {"form feeds", '\f'}, {"0x0E", '\x0E'}, {"0x8D (CR | 0x80)", '\x8D'},
        {"0xFF", '\xFF'},
    };
    const std::string terminators[] = {"\n", "\r", std::string(1, '\0'), "\r\n"};
    for (const auto& f : fillers) {
        for (const std::string& terminator : terminators) {
            for (size_t length = 0; length <= 17; ++length) {
                SCOPED_TRACE(std::string(f.name) + ", terminator " +
                             std::to_string(static_cast<int>(terminator[0])) + " after " +
                             std::to_string(length));
                const std::string line(length, f.filler);
                EXPECT_EQ(LinesOverMemory(line + terminator + line + "!").lines,
                          (Lines{line, line + "!"}));
            }
        }
    }
}

}  // namespace

namespace {

// The offset is where the next line starts, whatever the blocks hold.
TEST(LineReader, OffsetIsWhereTheNextLineStarts) {
    const std::string bytes = "ab\r\n\ncd\refg";
    for (size_t chunk : {1, 2, 3, 100}) {
        SCOPED_TRACE("blocks of " + std::to_string(chunk));
        ChunkedSource source{bytes, chunk};
        LineReader reader;
        LineReaderStart(reader, ChunkedRefill, &source);
        std::vector<size_t> starts;
        std::string line;
        do {
            starts.push_back(LineReaderOffset(reader));
            LineReaderNext(reader, line);
        } while (!LineReaderAtEnd(reader));
        EXPECT_EQ(starts, (std::vector<size_t>{0, 4, 5, 8}));
        EXPECT_EQ(LineReaderOffset(reader), bytes.size());
    }
}

}  // namespace
