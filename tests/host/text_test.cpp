/*
 * Checks the text helpers, whose positions and field numbers count from 1 and whose lengths count
 * bytes. Arguments out of range are clamped or give an empty result, up to the limits of a 32-bit
 * int. The later tests cover splitting paths at either kind of slash and lowering UTF-8 text.
 */
#include "text/text.h"

#include <gtest/gtest.h>

namespace {

struct TextCountCase {
    Text text;
    // A count for TextLeft, a start position for TextMidToEnd.
    int number;
    Text expected;
};

TEST(TextLeft, ClampsTheCount) {
    const TextCountCase cases[] = {
        {"abcdef", 3, "abc"}, {"ab", 5, "ab"}, {"ab", 0, ""},
        {"ab", -1, ""},       {"", 3, ""},     {"ab", INT32_MIN, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + ", " + std::to_string(c.number));
        EXPECT_EQ(TextLeft(c.text, c.number), c.expected);
    }
}

// A start below 1 is moved to 1 and the count is kept whole: start -3 with count 2 gives "ab", not
// an empty text. The rows with INT32_MAX for both rule out adding start and count in 32 bits,
// which would overflow.
TEST(TextMid, ClampsStartAndCount) {
    struct Case {
        Text text;
        int start, count;
        Text expected;
    } const cases[] = {
        {"pop-edit here", 1, 8, "pop-edit"},
        {"abc", 2, 5, "bc"},
        {"abc", 0, 2, "ab"},
        {"abc", -3, 2, "ab"},
        {"abc", 3, 1, "c"},
        {"abc", 4, 1, ""},
        {"abc", 2, 0, ""},
        {"abc", 2, -1, ""},
        {"abc", INT32_MIN, INT32_MAX, "abc"},
        {"abc", INT32_MAX, INT32_MAX, ""},
        {"", 1, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + ", " + std::to_string(c.start) + ", " + std::to_string(c.count));
        EXPECT_EQ(TextMid(c.text, c.start, c.count), c.expected);
    }
}

TEST(TextMidToEnd, TakesTheRestFromAClampedStart) {
    const TextCountCase cases[] = {
        {"abcdef", 3, "cdef"}, {"abc", 0, "abc"}, {"abc", -2, "abc"},     {"abc", 3, "c"},
        {"abc", 4, ""},        {"", 1, ""},       {"abc", INT32_MAX, ""}, {"abc", INT32_MIN, "abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + ", " + std::to_string(c.number));
        EXPECT_EQ(TextMidToEnd(c.text, c.number), c.expected);
    }
}

// The start only says where the search begins; the answer still counts from the beginning of the
// text. From 3, "bc" in "abcabc" is found at 5, not at 3. 0 means not found, which is also the
// answer for an empty needle.
TEST(TextFind, ReportsPositionsInTheWholeText) {
    struct Case {
        Text text, needle;
        int start, expected;
    } const cases[] = {
        {"abcabc", "bc", 1, 2}, {"abcabc", "bc", 3, 5}, {"abcabc", "bc", 0, 2},
        {"abc", "c", 3, 3},     {"abc", "c", 4, 0},     {"abc", "B", 1, 0},
        {"abc", "abcd", 1, 0},  {"abc", "", 1, 0},      {"", "a", 1, 0},
        {"abc", "a", -5, 1},    {"abc", "bc", 3, 0},    {"abc", "a", INT32_MAX, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " / " + c.needle + ", " + std::to_string(c.start));
        EXPECT_EQ(TextFind(c.text, c.needle, c.start), c.expected);
    }
}

// Two delimiters in a row enclose an empty field, so "a..c" has "" as field 2 and "c" as field 3.
// An empty delimiter leaves the whole text as field 1. Fields past the last one, and numbers below
// 1, are empty.
TEST(TextField, CutsAtTheFirstByteOfTheDelimiter) {
    struct Case {
        Text text;
        int index;
        Text delimiter, expected;
    } const cases[] = {
        {"notepad.exe", 1, ".", "notepad"},
        {"my.tool.exe", 1, ".", "my"},
        {"a.b.c", 2, ".", "b"},
        {"a..c", 2, ".", ""},
        {"a..c", 3, ".", "c"},
        {".abc", 1, ".", ""},
        {"a.b", 3, ".", ""},
        {"abc", 1, ".", "abc"},
        {"a.b", 0, ".", ""},
        {"a.b", -1, ".", ""},
        {"Open=notepad.exe", 1, "=", "Open"},
        {"a.b", 1, ".x", "a"},
        {"a.b", 1, "", "a.b"},
        {"a.b", 2, "", ""},
        {"", 1, ".", ""},
        {"a.", 2, ".", ""},
        {"a.b", INT32_MAX, ".", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + ", " + std::to_string(c.index) + ", " + c.delimiter);
        EXPECT_EQ(TextField(c.text, c.index, c.delimiter), c.expected);
    }
}

// Tabs and line ends stay, and they also shield the spaces behind them: " \r\n x \n" loses only
// its first space.
TEST(TextTrim, RemovesSpacesOnly) {
    const std::pair<Text, Text> cases[] = {
        {"  a b  ", "a b"}, {"a", "a"},         {"   ", ""},
        {"", ""},           {"\ta\t", "\ta\t"}, {" \r\n x \n", "\r\n x \n"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(TextTrim(text), expected);
    }
}

TEST(TextSpaces, MakesCountSpaces) {
    EXPECT_EQ(TextSpaces(3), "   ");
    // More than 255, so a length kept in a single byte would fail here.
    EXPECT_EQ(TextSpaces(260).size(), 260u);
    EXPECT_EQ(TextSpaces(0), "");
    EXPECT_EQ(TextSpaces(-4), "");
}

TEST(TextFirstCode, IsUnsigned) {
    EXPECT_EQ(TextFirstCode("a"), 97);
    // Where char is signed, the byte E9 reads as -23; the result has to be 233.
    EXPECT_EQ(TextFirstCode("\xE9t\xE9"), 233);
    EXPECT_EQ(TextFirstCode("\xFF"), 255);
    EXPECT_EQ(TextFirstCode(""), 0);
}

// The last slash is looked for in the whole text, arguments included, and the name then ends at a
// quote. With -x behind the quoted path that leaves app.exe; with /x the last slash belongs to the
// argument, so the result is x.
TEST(PathFilePart, TakesTheNameAfterTheLastSeparator) {
    const std::pair<Text, Text> cases[] = {
        {"\\device\\harddiskvolume2\\windows\\explorer.exe", "explorer.exe"},
        {"c:/tools/app.exe", "app.exe"},
        {"app.exe", "app.exe"},
        {"c:\\dir\\", ""},
        {"", ""},
        {"\"c:\\my dir\\app.exe\" -x", "app.exe"},
        {"\"c:\\my dir\\app.exe\" /x", "x"},
        {"\"app.exe\"", "app.exe"},
        {"\"", ""},
        {"c:\\a|b\\c.exe", "c.exe"},
    };
    for (const auto& [path, expected] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(PathFilePart(path), expected);
    }
}

// Only what stands before the first bar counts, so a text beginning with a bar has no directory.
// An opening quote is dropped, while one inside the path is kept.
TEST(PathDirPart, KeepsTheTrailingSeparatorAndStopsAtABar) {
    const std::pair<Text, Text> cases[] = {
        {"c:\\program files\\tool\\app.exe", "c:\\program files\\tool\\"},
        {"c:/a/b.txt", "c:/a/"},
        {"\\device\\harddiskvolume2\\windows\\", "\\device\\harddiskvolume2\\windows\\"},
        {"app.exe", ""},
        {"", ""},
        {"\"c:\\my dir\\app.exe\"", "c:\\my dir\\"},
        {"c:\\a\\b.exe|c:\\d\\e.exe", "c:\\a\\"},
        {"|c:\\a\\b.exe", ""},
        {"\"", ""},
        {"c:\\a\"b\\c", "c:\\a\"b\\"},
    };
    for (const auto& [path, expected] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(PathDirPart(path), expected);
    }
}

// Off Windows, TextLower knows the capitals of Latin-1 and Windows-1252 by code point.
TEST(TextLower, LowersUtf8LettersByCodePoint) {
    // Some literals are split because a hex escape takes in all the hex digits that follow: the D
    // after \x89 would become part of it. The Cyrillic Io goes from D0 81 to D1 91, so lowering
    // can change the lead byte too and has to work on the decoded character. The last row ends in
    // a sequence cut short, whose bytes pass through unchanged.
    const struct {
        const char* name;
        Text text;
        Text expected;
    } cases[] = {
        {"ASCII path", "D:\\Program Files\\Tool\\App.EXE", "d:\\program files\\tool\\app.exe"},
        {"ASCII punctuation stays", "0-9 /\\|_{}@[`", "0-9 /\\|_{}@[`"},
        {"empty", "", ""},
        {"E acute",
         "D:\\Apps\\\xC3\x89"
         "DITEUR.EXE",
         "d:\\apps\\\xC3\xA9"
         "diteur.exe"},
        {"first and last Latin-1 capitals", "\xC3\x80\xC3\x9E", "\xC3\xA0\xC3\xBE"},
        {"multiplication sign and sharp s stay", "\xC3\x97\xC3\x9F", "\xC3\x97\xC3\x9F"},
        {"S caron, OE, Z caron", "\xC5\xA0\xC5\x92\xC5\xBD", "\xC5\xA1\xC5\x93\xC5\xBE"},
        {"Y diaeresis shrinks to two bytes", "\xC5\xB8", "\xC3\xBF"},
        {"small letters stay", "\xC3\xA9\xC5\xA1", "\xC3\xA9\xC5\xA1"},
        {"emoji stays", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"Cyrillic Zhe and Io", "\xD0\x96\xD0\x81", "\xD0\xB6\xD1\x91"},
        {"Greek Alpha and Omega with tonos", "\xCE\x91\xCE\x8F", "\xCE\xB1\xCF\x8E"},
        {"Latin Extended-A: A macron, L stroke", "\xC4\x80\xC5\x81", "\xC4\x81\xC5\x82"},
        {"Armenian Ayb", "\xD4\xB1", "\xD5\xA1"},
        {"stray bytes stay, letters round them lower",
         "A\xC9\xFF"
         "B\xE2\x82",
         "a\xC9\xFF"
         "b\xE2\x82"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextLower(c.text), c.expected);
    }
}

}  // namespace
