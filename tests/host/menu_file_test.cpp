// The kinds of menu line, and the menu lines that loading keeps from a file's bytes.
#include "menu/menu_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/line_facts.h"

namespace {

// Only a line of exactly three dashes is a separator. Otherwise the first byte decides: '>' opens
// a submenu and keeps all the text after it, even an '=', while '<' closes one and drops the rest.
// All other lines are items, named by the text before the first '='. Nothing is trimmed, so a tab
// or a byte order mark in front turns any of them into an item; both spaces and mark have to be
// gone before this call.
TEST(ClassifyMenuLine, DecidesTheKindInOrderAndExactly) {
    const struct {
        Text line;
        MenuLineKind kind;
        Text text;
    } cases[] = {
        {"---", MenuLineKind::Separator, ""},
        {"----", MenuLineKind::Item, "----"},
        {"--- x", MenuLineKind::Item, "--- x"},
        {"-- -", MenuLineKind::Item, "-- -"},
        {"---=x", MenuLineKind::Item, "---"},
        {">Phrases", MenuLineKind::SubmenuOpen, "Phrases"},
        {">", MenuLineKind::SubmenuOpen, ""},
        {">a=b", MenuLineKind::SubmenuOpen, "a=b"},
        {">>", MenuLineKind::SubmenuOpen, ">"},
        {"<", MenuLineKind::SubmenuClose, ""},
        {"<ignored=text", MenuLineKind::SubmenuClose, ""},
        {"<>", MenuLineKind::SubmenuClose, ""},
        {"Greeting=hello{ENTER}", MenuLineKind::Item, "Greeting"},
        {"a=b=c", MenuLineKind::Item, "a"},
        {"=x", MenuLineKind::Item, ""},
        {"no equals", MenuLineKind::Item, "no equals"},
        {"pop-edit", MenuLineKind::Item, "pop-edit"},
        {"\t\t", MenuLineKind::Item, "\t\t"},
        {"\t>x", MenuLineKind::Item, "\t>x"},
        {"\t<", MenuLineKind::Item, "\t<"},
        {"\xEF\xBB\xBF---", MenuLineKind::Item, "\xEF\xBB\xBF---"},
        {"\xEF\xBB\xBF>", MenuLineKind::Item, "\xEF\xBB\xBF>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const MenuLineParts parts = ClassifyMenuLine(c.line);
        // Comparing the names makes a failure show words in place of bare enum values.
        EXPECT_STREQ(KindName(parts.Kind), KindName(c.kind));
        EXPECT_EQ(parts.Text, c.text);
    }
}

// For tests that need only the lines. The bytes come as a std::string because its length counts
// NULs; a string built straight from a literal would end at the first one, which is why rows with
// \0 go through Bytes.
MenuLineList Load(const std::string& bytes) {
    MemoryBlocks memory{bytes.data(), bytes.size(), 0};
    LineReader reader = LineReaderOverMemory(memory);
    MenuLineList lines;
    ReadMenuLines(reader, lines);
    return lines;
}

const char* EncodingName(MenuEncoding encoding) {
    switch (encoding) {
        case MenuEncoding::Ansi:
            return "Ansi";
        case MenuEncoding::Utf8:
            return "Utf8";
        case MenuEncoding::Utf8WithMark:
            return "Utf8WithMark";
    }
    // Reached only by a value outside the enumerators; with no default label above, a compiler can
    // warn when an enumerator is added and not named here.
    return "?";
}

// "line:column" for each origin, so that a table row reads as an editor shows it.
std::vector<std::string> Positions(const std::vector<MenuLineOrigin>& origins) {
    std::vector<std::string> positions;
    for (const MenuLineOrigin& origin : origins) {
        positions.push_back(std::to_string(origin.Line) + ":" + std::to_string(origin.Column));
    }
    return positions;
}

// The text mixes CR LF, LF and a lone CR, and its last line has no terminator, so each way for a
// line to end is met in one file except the NUL.
TEST(ReadMenuLines, KeepsTrimmedNonEmptyLinesInFileOrder) {
    // Blank lines and lines of spaces take no position: "Sign-off" is line 4, "pop-edit" 6.
    const MenuLineList lines = Load(
        ">Phrases\r\n"
        "  Greeting=hello{ENTER}  \r\n"
        "\r\n"
        "   ---\r\n"
        "Sign-off=Best regards\n"
        "<\r"
        "      \r\n"
        "pop-edit");
    EXPECT_EQ(lines, (MenuLineList{">Phrases", "Greeting=hello{ENTER}", "---",
                                   "Sign-off=Best regards", "<", "pop-edit"}));
    // Stops the test here if lines are missing, since the checks below index into the list.
    ASSERT_EQ(lines.size(), 6u);
    // The file has three spaces before these dashes; the line is a separator only because it was
    // trimmed before being classified.
    EXPECT_STREQ(KindName(ClassifyMenuLine(lines[2]).Kind), "Separator");
    EXPECT_STREQ(KindName(ClassifyMenuLine(lines[4]).Kind), "SubmenuClose");
}

// A line is dropped only if nothing is left once its spaces are gone. A tab is not a space here: a
// line of one tab is kept, and " \tx\t " loses just the outer spaces.
TEST(ReadMenuLines, TrimsSpacesOnlyAndDropsWhatIsLeftEmpty) {
    const struct {
        const char* name;
        std::string bytes;
        MenuLineList expected;
    } cases[] = {
        {"empty file", "", {}},
        {"blank lines and spaces only", Bytes("\r\n   \n\r \0  \r\n"), {}},
        {"tabs stay", "\t\n \tx\t \n", {"\t", "\tx\t"}},
        {"spaces inside stay", "  a  b = c  d  ", {"a  b = c  d"}},
        {"NUL splits", Bytes("  a \0 b "), {"a", "b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Load(c.bytes), c.expected);
    }
}

// The bytes below spell "Grüße, José — 5 € 😀" in UTF-8 and, as far as it holds them, in
// Windows-1252 (which the host build reads ANSI files in).
const char kGreetingUtf8[] =
    "Gr\xC3\xBC\xC3\x9F"
    "e, Jos\xC3\xA9 \xE2\x80\x94 5 \xE2\x82\xAC \xF0\x9F\x98\x80";
// What the Windows-1252 bytes below must become. The emoji is left out because that code page has
// no byte for it. The literal is broken before the e, which \x would otherwise read as another hex
// digit.
const char kGreetingUtf8Without1252Gaps[] =
    "Gr\xC3\xBC\xC3\x9F"
    "e, Jos\xC3\xA9 \xE2\x80\x94 5 \xE2\x82\xAC";
const char kGreeting1252[] =
    "Gr\xFC\xDF"
    "e, Jos\xE9 \x97 5 \x80";

// A mark at the start settles it: the file is UTF-8 and even invalid bytes stay. Without a mark
// the whole file is judged at once. It is Utf8 if it holds valid sequences beyond ASCII, and Ansi
// if it is pure ASCII or has one invalid byte. In the row with C3 A9 on one line and E9 on the
// next, E9 makes the file ANSI, so C3 and A9 are converted singly, to C3 83 and C2 A9, although
// together they were a valid letter.
TEST(ReadMenuLines, DecidesTheEncodingOnceAndGivesUtf8Lines) {
    const std::string greeting = kGreetingUtf8;
    const struct {
        const char* name;
        std::string bytes;
        MenuEncoding encoding;
        MenuLineList expected;
    } cases[] = {
        {"pure ASCII stays byte for byte",
         "A=b{ENTER}\r\n>Sub\r\n",
         MenuEncoding::Ansi,
         {"A=b{ENTER}", ">Sub"}},
        {"UTF-8 without mark is kept",
         "Sig=" + greeting + "\r\n",
         MenuEncoding::Utf8,
         {"Sig=" + greeting}},
        {"ANSI is converted line by line",
         std::string("Sig=") + kGreeting1252 + "\r\nx=\x81\r\nplain",
         MenuEncoding::Ansi,
         {std::string("Sig=") + kGreetingUtf8Without1252Gaps, "x=\xC2\x81", "plain"}},
        {"one invalid byte anywhere makes the whole file ANSI",
         "a=\xC3\xA9\r\nb=\xE9\r\n",
         MenuEncoding::Ansi,
         {"a=\xC3\x83\xC2\xA9", "b=\xC3\xA9"}},
        {"a sequence cut by a line end is no sequence",
         "a=\xC3\nb=\xA9",
         MenuEncoding::Ansi,
         {"a=\xC3\x83", "b=\xC2\xA9"}},
        {"mark dropped: the first line opens a submenu",
         "\xEF\xBB\xBF>Title\r\nx=y\r\n<",
         MenuEncoding::Utf8WithMark,
         {">Title", "x=y", "<"}},
        {"mark dropped: pop-edit on the first line",
         "\xEF\xBB\xBFpop-edit",
         MenuEncoding::Utf8WithMark,
         {"pop-edit"}},
        {"mark dropped before trimming",
         "\xEF\xBB\xBF   ---  \n",
         MenuEncoding::Utf8WithMark,
         {"---"}},
        {"a mark alone leaves no line", "\xEF\xBB\xBF\r\n", MenuEncoding::Utf8WithMark, {}},
        {"with a mark, invalid bytes are kept as they are",
         "\xEF\xBB\xBFx=\xE9",
         MenuEncoding::Utf8WithMark,
         {"x=\xE9"}},
        {"a mark on a later line is text",
         "a\n\xEF\xBB\xBF>b",
         MenuEncoding::Utf8,
         {"a", "\xEF\xBB\xBF>b"}},
        {"a cut mark is ANSI", "\xEF\xBB>x", MenuEncoding::Ansi, {"\xC3\xAF\xC2\xBB>x"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryBlocks memory{c.bytes.data(), c.bytes.size(), 0};
        LineReader reader = LineReaderOverMemory(memory);
        MenuLineList lines;
        EXPECT_STREQ(EncodingName(ReadMenuLines(reader, lines)), EncodingName(c.encoding));
        EXPECT_EQ(lines, c.expected);
    }
}

TEST(ReadMenuLines, TellsWhereEachKeptLineStands) {
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> positions;
    } cases[] = {
        {"blank lines count, dropped lines take none",
         "a\r\n\r\n   b\n  \n\tc",
         {"1:1", "3:4", "5:1"}},
        {"every terminator ends a line", Bytes("a\rb\0 c\r\r\nd"), {"1:1", "2:1", "3:2", "5:1"}},
        {"the mark takes no column", "\xEF\xBB\xBF  x\n y", {"1:3", "2:2"}},
        {"empty file", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryBlocks memory{c.bytes.data(), c.bytes.size(), 0};
        LineReader reader = LineReaderOverMemory(memory);
        MenuLineList lines;
        std::vector<MenuLineOrigin> origins;
        ReadMenuLines(reader, lines, &origins);
        EXPECT_EQ(Positions(origins), c.positions);
        // Origins and lines run side by side: the entry at one index belongs to the line at the
        // same index.
        EXPECT_EQ(origins.size(), lines.size());
    }
}

// Every line the reader split, kept or not, as "start+length end": where its bytes are in
// the file and what ended it. The origins' line numbers point into this list.
TEST(ReadMenuLines, TellsWhereEveryLineReadLiesAndHowItEnded) {
    // Each start is the one before plus its length and its terminator, two bytes for CR LF and one
    // for the others: "bc" at 3 with length 2 and an LF puts d at 6. A terminator at the very end
    // of the file adds no empty line after it, yet an empty file still counts as one line read,
    // "0+0 end".
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> read;
    } cases[] = {
        {"every terminator",
         Bytes("a\r\nbc\nd\re\0f"),
         {"0+1 crlf", "3+2 lf", "6+1 cr", "8+1 nul", "10+1 end"}},
        {"blank and space-only lines are read too",
         "\r\n   \nx\n",
         {"0+0 crlf", "2+3 lf", "6+1 lf"}},
        {"the mark is not part of the first line", "\xEF\xBB\xBF>a\r\n", {"3+2 crlf"}},
        {"a mark alone", "\xEF\xBB\xBF", {"3+0 end"}},
        {"a mark on the second line is text", "a\n\xEF\xBB\xBF", {"0+1 lf", "2+3 end"}},
        {"CR CR LF", "a\r\r\nb", {"0+1 cr", "2+0 crlf", "4+1 end"}},
        {"ANSI: offsets in the file's bytes", "\xE9\xE9\n\xE9", {"0+2 lf", "3+1 end"}},
        {"empty file", "", {"0+0 end"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryBlocks memory{c.bytes.data(), c.bytes.size(), 0};
        LineReader reader = LineReaderOverMemory(memory);
        MenuLineList lines;
        std::vector<MenuLineOrigin> origins;
        std::vector<MenuLineRead> linesRead;
        ReadMenuLines(reader, lines, &origins, &linesRead);
        std::vector<std::string> read;
        for (const MenuLineRead& line : linesRead) {
            read.push_back(std::to_string(line.Start) + "+" + std::to_string(line.Length) + " " +
                           TerminatorName(line.End));
        }
        EXPECT_EQ(read, c.read);
        // Each kept line's origin names a line read that holds its bytes (ASCII here).
        for (size_t k = 0; k < lines.size(); ++k) {
            // Checks the range first, because the line number is used as an index just below.
            ASSERT_GE(origins[k].Line, 1);
            ASSERT_LE(static_cast<size_t>(origins[k].Line), linesRead.size());
            // Line numbers start at 1 and the list at 0.
            const MenuLineRead& line = linesRead[static_cast<size_t>(origins[k].Line) - 1];
            // In an ANSI file the kept line was converted, E9 to C3 A9 for instance, and would not
            // be found among the original bytes. A search is used instead of a comparison because
            // the bytes read still have the spaces that were trimmed.
            if (ScanUtf8(c.bytes).Valid) {
                EXPECT_NE(c.bytes.substr(line.Start, line.Length).find(lines[k]),
                          std::string::npos);
            }
        }
    }
}

TEST(ReadMenuLines, AppendsToLinesAlreadyThere) {
    const std::string bytes = "b=\xE9";
    MemoryBlocks memory{bytes.data(), bytes.size(), 0};
    LineReader reader = LineReaderOverMemory(memory);
    MenuLineList lines = {"a=\xE9"};  // not this file's: left as it is
    // One entry for the line already there, so that both lists start with the same length and the
    // new origin lands at index 1.
    std::vector<MenuLineOrigin> origins(1);
    ReadMenuLines(reader, lines, &origins);
    EXPECT_EQ(lines, (MenuLineList{"a=\xE9", "b=\xC3\xA9"}));
    ASSERT_EQ(origins.size(), 2u);
    EXPECT_EQ(origins[1].Line, 1);
}

// Text up to the limit is kept even if that cuts a line: with a limit of 5, "ab\ncde" gives "ab"
// and "cd". The lines alone cannot tell this from a file that really ends there, so a caller has
// to look at OverLimit.
TEST(ReadMenuLines, StopsAtTheByteLimit) {
    const struct {
        const char* name;
        std::string bytes;
        size_t limit;
        MenuLineList expected;
        bool overLimit;
    } cases[] = {
        {"exactly at the limit", "ab\ncd", 5, {"ab", "cd"}, false},
        {"one byte beyond", "ab\ncde", 5, {"ab", "cd"}, true},
        {"limit inside a CR LF", "ab\r\ncd", 3, {"ab"}, true},
        {"far beyond, across blocks",
         std::string(3 * kLineReaderBlockSize, 'x'),
         5000,
         {std::string(5000, 'x')},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryBlocks memory{c.bytes.data(), c.bytes.size(), 0};
        LineReader reader = LineReaderOverMemory(memory);
        // Has to be set before the read, which stops by it.
        reader.ByteLimit = c.limit;
        MenuLineList lines;
        ReadMenuLines(reader, lines);
        EXPECT_EQ(lines, c.expected);
        EXPECT_EQ(reader.OverLimit, c.overLimit);
        // Telling a file that ends exactly at the limit from a longer one takes a look at one more
        // byte, hence the 1.
        EXPECT_LE(memory.Offset, c.limit + 1);  // nothing read much beyond the limit
    }
}

}  // namespace

namespace {

// A file whose size the system gave is read within the reader's byte limit; beyond it, at
// the start or only while it is read, the read fails and the caller's lines stay as they were.
TEST(ReadMenuLinesWithinLimit, RefusesAFileBeyondTheLimitAndKeepsTheLinesBefore) {
    const std::string within = "one\ntwo\n";        // 8 bytes
    const std::string grown = "one\ntwo\nthree\n";  // 14 bytes
    // The limit is 10 bytes in every row. A stated size of 14 is refused before anything is read.
    // A stated 8 for a file that has grown to 14 passes that first check and fails during the
    // read, after at most 11 bytes. Size 0 means unknown, so there the read alone decides.
    const struct {
        const char* name;
        std::string bytes;
        uint64_t size;  // what the system said before the read
        bool read;
        MenuLineList expected;
        size_t bytesRead;  // at most
    } cases[] = {
        {"within the limit", within, 8, true, {"kept", "one", "two"}, 8},
        {"exactly at the limit", within + "ab", 10, true, {"kept", "one", "two", "ab"}, 11},
        {"too large already: not read", grown, 14, false, {"kept"}, 0},
        {"grown past the limit while read", grown, 8, false, {"kept"}, 11},
        {"size unknown, beyond the limit", grown, 0, false, {"kept"}, 11},
        {"size unknown, within the limit", within, 0, true, {"kept", "one", "two"}, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryBlocks memory{c.bytes.data(), c.bytes.size(), 0};
        LineReader reader = LineReaderOverMemory(memory);
        reader.ByteLimit = 10;
        MenuLineList lines = {"kept"};
        // Origins and lines read each begin with one entry, to match the "kept" line. After a
        // refused read they must be back at that one, even if some lines had already been added.
        std::vector<MenuLineOrigin> origins(1);
        std::vector<MenuLineRead> linesRead(1);
        // A value that no row can produce, since none of the files has a mark: a successful read
        // changes it to Ansi, and if it is still there the encoding was not written.
        MenuEncoding encoding = MenuEncoding::Utf8WithMark;
        EXPECT_EQ(ReadMenuLinesWithinLimit(reader, c.size, lines, &encoding, &origins, &linesRead),
                  c.read);
        EXPECT_EQ(lines, c.expected);
        EXPECT_EQ(origins.size(), lines.size());
        // Every line of these files is kept: one line read for each.
        EXPECT_EQ(linesRead.size(), c.read ? c.expected.size() : 1u);
        EXPECT_LE(memory.Offset, c.bytesRead);
        // The encoding is said only for a file that was read.
        EXPECT_EQ(encoding == MenuEncoding::Ansi, c.read);
    }
}

}  // namespace
