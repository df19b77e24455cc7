// Line splitting through the read-ahead block, over memory and over sources that hand out
// short blocks, so that terminators land on every side of a block boundary.
#include "menu/line_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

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

// The bytes of a literal, zero bytes included.
template <size_t N>
std::string Bytes(const char (&literal)[N]) {
    return std::string(literal, N - 1);
}

// Every line as loading reads them: the first before the first end test.
std::vector<std::string> AllLines(LineReader& reader) {
    std::vector<std::string> lines;
    do {
        lines.push_back(LineReaderNext(reader));
    } while (!LineReaderAtEnd(reader));
    return lines;
}

std::vector<std::string> LinesOverMemory(const std::string& bytes) {
    MemoryBlocks memory{bytes.data(), bytes.size(), 0};
    LineReader reader = LineReaderOverMemory(memory);
    return AllLines(reader);
}

std::vector<std::string> LinesInChunks(const std::string& bytes, size_t chunk) {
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
};

const std::vector<SplitCase>& SplitCases() {
    static const std::vector<SplitCase> cases = {
        {"mixed CR LF, LF, lone CR", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
        {"LF CR LF", "a\n\r\nb", {"a", "", "b"}},
        {"LF CR", "a\n\rb", {"a", "", "b"}},
        {"NUL splits a line", Bytes("ab\0cd"), {"ab", "cd"}},
        {"NUL then LF", Bytes("a\0\nb"), {"a", "", "b"}},
        {"last line without terminator", "one\ntwo", {"one", "two"}},
        {"terminated last line", "one\ntwo\n", {"one", "two"}},
        {"CR as the last byte", "one\r", {"one"}},
        {"CR LF as the last bytes", "one\r\n", {"one"}},
        {"byte-order mark kept", "\xEF\xBB\xBF>Sub\n<", {"\xEF\xBB\xBF>Sub", "<"}},
        {"empty data gives one empty line", "", {""}},
        {"a lone terminator", "\n", {""}},
        {"blank lines are lines here", "\n\n x \n", {"", "", " x "}},
        {"tabs and spaces are kept", "\t a\t \n", {"\t a\t "}},
        {"bytes above 0x7F", "\xE9t\xE9\r\n\xFF", {"\xE9t\xE9", "\xFF"}},
    };
    return cases;
}

TEST(LineReader, SplitsAtEveryTerminatorKind) {
    for (const SplitCase& c : SplitCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LinesOverMemory(c.bytes), c.expected);
    }
}

// Short blocks put each terminator, and each CR LF pair, across a refill somewhere; the
// lines must not change.
TEST(LineReader, GivesTheSameLinesWhateverTheBlocksHold) {
    for (size_t chunk : {1, 2, 3, 5}) {
        for (const SplitCase& c : SplitCases()) {
            SCOPED_TRACE(std::string(c.name) + ", blocks of " + std::to_string(chunk));
            EXPECT_EQ(LinesInChunks(c.bytes, chunk), c.expected);
        }
    }
}

TEST(LineReader, KeepsCrLfTogetherAcrossTheBlockBoundary) {
    const std::string head(kLineReaderBlockSize - 1, 'x');  // the CR is the block's last byte
    const struct {
        const char* name;
        std::string bytes;
        Lines expected;
    } cases[] = {
        {"CR LF straddles", head + "\r\nnext", {head, "next"}},
        {"CR, then a line in the next block", head + "\rnext", {head, "next"}},
        {"CR, then an empty line", head + "\r\rnext", {head, "", "next"}},
        {"CR ends the data with the block", head + "\r", {head}},
        {"LF opens the next block", head + "x\nnext", {head + "x", "next"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LinesOverMemory(c.bytes), c.expected);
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

    EXPECT_EQ(AllLines(reader), (Lines{longLine, longer, "end"}));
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
                EXPECT_EQ(LinesOverMemory(line + terminator + line + "!"),
                          (Lines{line, line + "!"}));
            }
        }
    }
}

}  // namespace
