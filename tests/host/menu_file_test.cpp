// The kinds of menu line, and the menu lines that loading keeps from a file's bytes.
#include "menu/menu_file.h"

#include <gtest/gtest.h>

#include <string>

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
        {"byte-order mark stays", "\xEF\xBB\xBF>\n<\n", {"\xEF\xBB\xBF>", "<"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Load(c.bytes), c.expected);
    }
}

}  // namespace
