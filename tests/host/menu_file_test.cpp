// The kinds of menu line, and the menu lines that loading keeps from a file's bytes.
#include "menu/menu_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char* KindName(MenuLineKind kind) {
    switch (kind) {
        case MenuLineKind::Separator:
            return "Separator";
        case MenuLineKind::SubmenuOpen:
            return "SubmenuOpen";
        case MenuLineKind::SubmenuClose:
            return "SubmenuClose";
        case MenuLineKind::Item:
            return "Item";
    }
    return "?";
}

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
        EXPECT_STREQ(KindName(parts.kind), KindName(c.kind));
        EXPECT_EQ(parts.text, c.text);
    }
}

// The bytes of a literal, zero bytes included.
template <size_t N>
std::string Bytes(const char (&literal)[N]) {
    return std::string(literal, N - 1);
}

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
    return "?";
}

// "line:column" for each origin, so that a table row reads as an editor shows it.
std::vector<std::string> Positions(const std::vector<MenuLineOrigin>& origins) {
    std::vector<std::string> positions;
    for (const MenuLineOrigin& origin : origins) {
        positions.push_back(std::to_string(origin.line) + ":" + std::to_string(origin.column));
    }
    return positions;
}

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
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_STREQ(KindName(ClassifyMenuLine(lines[2]).kind), "Separator");
    EXPECT_STREQ(KindName(ClassifyMenuLine(lines[4]).kind), "SubmenuClose");
}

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
const char kGreetingUtf8Without1252Gaps[] =
    "Gr\xC3\xBC\xC3\x9F"
    "e, Jos\xC3\xA9 \xE2\x80\x94 5 \xE2\x82\xAC";
const char kGreeting1252[] =
    "Gr\xFC\xDF"
    "e, Jos\xE9 \x97 5 \x80";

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
        EXPECT_EQ(origins.size(), lines.size());
    }
}

TEST(ReadMenuLines, AppendsToLinesAlreadyThere) {
    const std::string bytes = "b=\xE9";
    MemoryBlocks memory{bytes.data(), bytes.size(), 0};
    LineReader reader = LineReaderOverMemory(memory);
    MenuLineList lines = {"a=\xE9"};  // not this file's: left as it is
    std::vector<MenuLineOrigin> origins(1);
    ReadMenuLines(reader, lines, &origins);
    EXPECT_EQ(lines, (MenuLineList{"a=\xE9", "b=\xC3\xA9"}));
    ASSERT_EQ(origins.size(), 2u);
    EXPECT_EQ(origins[1].line, 1);
}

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
        reader.byteLimit = c.limit;
        MenuLineList lines;
        ReadMenuLines(reader, lines);
        EXPECT_EQ(lines, c.expected);
        EXPECT_EQ(reader.overLimit, c.overLimit);
        EXPECT_LE(memory.offset, c.limit + 1);  // nothing read much beyond the limit
    }
}

}  // namespace
