/*
 * Checks how bytes are judged to be UTF-8 or ANSI, and how text is decoded, encoded, counted and
 * converted. The tests share no state: each holds its inputs against results written out by hand.
 * The verdict on the encoding is tested on whole buffers and on joined scans of pieces, so that
 * both routes agree. Encoded characters go back through the decoder and the validity scan, while
 * malformed input must still move the decoding loop on.
 */
#include "text/utf8.h"

#include <gtest/gtest.h>

namespace {

struct EncodingCase {
    const char* label;
    Text bytes;
    MenuEncoding expected;
};

// The mark EF BB BF wins over whatever follows, even an invalid \xE9. Without it, Utf8 needs at
// least one multi-byte character and no malformed sequence: "\xC3\xA9 and \xE9" starts with a good
// pair, but the lone lead byte at its end makes the whole file Ansi.
TEST(MenuEncodingTest, DecidedFromTheWholeFile) {
    const EncodingCase cases[] = {
        {"pure ASCII", "Hi=hello{ENTER}\r\n---\r\n", MenuEncoding::Ansi},
        {"empty", "", MenuEncoding::Ansi},
        {"ANSI e-acute", "Caf\xE9=caf\xE9\r\n", MenuEncoding::Ansi},
        {"ANSI euro", "Price=5 \x80\r\n", MenuEncoding::Ansi},
        {"ANSI 0x81", "x=\x81y\r\n", MenuEncoding::Ansi},
        {"ANSI that looks like UTF-8 once, then not", "\xC3\xA9 and \xE9", MenuEncoding::Ansi},
        {"UTF-8 without mark",
         "Sig=Gr\xC3\xBC\xC3\x9F"
         "e \xE2\x82\xAC\r\n",
         MenuEncoding::Utf8},
        {"UTF-8 emoji", "x=\xF0\x9F\x98\x80", MenuEncoding::Utf8},
        {"UTF-8 with mark", "\xEF\xBB\xBF>Title\r\n", MenuEncoding::Utf8WithMark},
        {"mark then ASCII only", "\xEF\xBB\xBFpop-edit", MenuEncoding::Utf8WithMark},
        {"mark then invalid bytes", "\xEF\xBB\xBFx=\xE9", MenuEncoding::Utf8WithMark},
        {"truncated sequence at the end", "x=\xE2\x82", MenuEncoding::Ansi},
        {"truncated sequence inside", "x=\xE2\x82y", MenuEncoding::Ansi},
        {"overlong slash", "x=\xC0\xAF", MenuEncoding::Ansi},
        {"overlong three bytes", "x=\xE0\x80\xAF", MenuEncoding::Ansi},
        {"surrogate", "x=\xED\xA0\x80", MenuEncoding::Ansi},
        {"overlong four bytes", "x=\xF0\x80\x80\xAF", MenuEncoding::Ansi},
        {"overlong four bytes of U+FFFF", "x=\xF0\x8F\xBF\xBF", MenuEncoding::Ansi},
        {"beyond U+10FFFF", "x=\xF4\x90\x80\x80", MenuEncoding::Ansi},
        {"lone continuation byte", "x=\x80", MenuEncoding::Ansi},
    };
    for (const EncodingCase& c : cases) {
        EXPECT_EQ(DecideMenuEncoding(c.bytes.data(), c.bytes.size()), c.expected) << c.label;
    }
}

// A join must keep both facts the verdict rests on: a multi-byte character was seen, and nothing
// was malformed. One multi-byte piece turns ASCII into Utf8; one bad piece spoils a good one.
TEST(MenuEncodingTest, ScansOfLinesJoinToTheScanOfTheFile) {
    const Utf8Scan ascii = ScanUtf8("abc");
    const Utf8Scan multi = ScanUtf8("\xC3\xA9");
    const Utf8Scan bad = ScanUtf8("\xE9");
    EXPECT_EQ(DecideMenuEncoding(false, Utf8ScanJoin(ascii, multi)), MenuEncoding::Utf8);
    EXPECT_EQ(DecideMenuEncoding(false, Utf8ScanJoin(multi, bad)), MenuEncoding::Ansi);
    EXPECT_EQ(DecideMenuEncoding(false, Utf8ScanJoin(ascii, ascii)), MenuEncoding::Ansi);
}

TEST(Utf8Test, DecodesWholeCodePointsAndStepsOverBadBytes) {
    struct Row {
        Text bytes;
        std::vector<char32_t> expected;
    };
    // A malformed sequence gives one replacement for each of its bytes: \xE2\x82 yields two, the
    // overlong F0 80 80 AF four. The byte after a bad one is read afresh, so the x behind \xE9
    // survives.
    const Row rows[] = {
        {"a\xC3\xA9", {U'a', 0xE9}},
        {"\xE2\x82\xAC\xE2\x80\x94", {0x20AC, 0x2014}},
        {"\xD0\x96", {0x416}},
        {"\xF0\x9F\x98\x80!", {0x1F600, U'!'}},
        {"\xE9x", {kReplacementCharacter, U'x'}},
        {"\xE2\x82", {kReplacementCharacter, kReplacementCharacter}},
        {"\xC0\xAF", {kReplacementCharacter, kReplacementCharacter}},
        {"\xF0\x80\x80\xAF",
         {kReplacementCharacter, kReplacementCharacter, kReplacementCharacter,
          kReplacementCharacter}},
        {"\xF0\x90\x80\x80", {0x10000}},
    };
    for (const Row& row : rows) {
        std::vector<char32_t> decoded;
        // The step comes from DecodeUtf8, which returns the number of bytes it used: for
        // "a\xC3\xA9" the index goes 0, 1, 3. A result of 0 would loop forever, so a bad byte must
        // count as one.
        for (size_t index = 0; index < row.bytes.size();) {
            char32_t codePoint = 0;
            index += static_cast<size_t>(DecodeUtf8(row.bytes, index, codePoint));
            decoded.push_back(codePoint);
        }
        EXPECT_EQ(decoded, row.expected) << row.bytes;
        EXPECT_EQ(Utf8CharCount(row.bytes), static_cast<int>(row.expected.size()));
    }
}

// Each side of each boundary between one and two, two and three, three and four bytes, and
// the ends: the bytes, and the code point they decode back to.
TEST(Utf8Test, EncodesEachSideOfEveryLengthBoundary) {
    // NUL is built with a length because a literal would end at its zero byte. 0x7FF fills the 11
    // payload bits of two bytes (DF BF); 0x800 needs a third byte (E0 A0 80).
    const struct {
        const char* name;
        char32_t codePoint;
        Text bytes;
    } cases[] = {
        {"NUL", 0x00, Text(1, '\0')},
        {"last of one byte", 0x7F, "\x7F"},
        {"first of two bytes", 0x80, "\xC2\x80"},
        {"e acute", 0xE9, "\xC3\xA9"},
        {"last of two bytes", 0x7FF, "\xDF\xBF"},
        {"first of three bytes", 0x800, "\xE0\xA0\x80"},
        {"euro sign", 0x20AC, "\xE2\x82\xAC"},
        {"last before the surrogates", 0xD7FF, "\xED\x9F\xBF"},
        {"first after the surrogates", 0xE000, "\xEE\x80\x80"},
        {"last of three bytes", 0xFFFF, "\xEF\xBF\xBF"},
        {"first of four bytes", 0x10000, "\xF0\x90\x80\x80"},
        {"an emoji", 0x1F600, "\xF0\x9F\x98\x80"},
        {"last code point", 0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EncodeUtf8(c.codePoint), c.bytes);
        char32_t back = 0;
        EXPECT_EQ(DecodeUtf8(c.bytes, 0, back), static_cast<int>(c.bytes.size()));
        EXPECT_EQ(back, c.codePoint);
        EXPECT_TRUE(ScanUtf8(c.bytes).Valid);
    }
}

TEST(Utf8Test, EncodesSurrogatesAndValuesBeyondTheLastAsTheReplacement) {
    for (const char32_t codePoint : {char32_t{0xD800}, char32_t{0xDBFF}, char32_t{0xDC00},
                                     char32_t{0xDFFF}, char32_t{0x110000}, char32_t{0xFFFFFFFF}}) {
        SCOPED_TRACE(static_cast<unsigned>(codePoint));
        EXPECT_EQ(EncodeUtf8(codePoint), "\xEF\xBF\xBD");
    }
}

// \xC3\xA9 fills bytes 0 and 1, so character 1 starts at byte 2. An index past the end gives the
// size. The literal is split because a and b are hex digits and would be taken into the escape.
TEST(Utf8Test, ByteIndexOfCharacter) {
    EXPECT_EQ(Utf8ByteIndexOfChar("\xC3\xA9"
                                  "ab",
                                  1),
              2u);
    EXPECT_EQ(Utf8ByteIndexOfChar("\xC3\xA9"
                                  "ab",
                                  0),
              0u);
    EXPECT_EQ(Utf8ByteIndexOfChar("ab", 5), 2u);
}

// Bytes from 0xA0 up keep their number as code point, but 0x97 becomes U+2014 and takes three
// bytes. 0x81 has no character in Windows-1252 and passes through as U+0081, encoded C2 81.
TEST(Utf8Test, Windows1252ToUtf8) {
    EXPECT_EQ(Windows1252ToUtf8("Gr\xFC\xDF"
                                "e, Jos\xE9 \x97 5 \x80"),
              "Gr\xC3\xBC\xC3\x9F"
              "e, Jos\xC3\xA9 \xE2\x80\x94 5 \xE2\x82\xAC");
    EXPECT_EQ(Windows1252ToUtf8("\x81"), "\xC2\x81");
    EXPECT_EQ(Windows1252ToUtf8("plain"), "plain");
    EXPECT_EQ(Windows1252ToUtf8("\x83\x9F\xA0\xFF"), "\xC6\x92\xC5\xB8\xC2\xA0\xC3\xBF");
}

// The converted text is appended to what is there (the allocations are counted in
// tests/alloc).
TEST(Utf8Test, AppendsAnsiAsUtf8AtItsExactSize) {
    const struct {
        const char* name;
        Text ansi;
        Text utf8;
    } cases[] = {
        {"ASCII", "abc", "abc"},
        {"a sign of three bytes", "5 \x80", "5 \xE2\x82\xAC"},
        {"an undefined byte: two", "\x81\x8D", "\xC2\x81\xC2\x8D"},
        {"Latin-1: two", "\xE9\xFF", "\xC3\xA9\xC3\xBF"},
        {"nothing", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Text already in the target shows that the call appends; with empty input it must succeed
        // and leave this prefix alone.
        Text utf8 = "before ";
        AnsiScratch scratch;
        ASSERT_TRUE(AppendAnsiAsUtf8(c.ansi.data(), c.ansi.size(), utf8, scratch));
        EXPECT_EQ(utf8, "before " + c.utf8);
        Text alone;
        AppendWindows1252AsUtf8(c.ansi.data(), c.ansi.size(), alone);
        EXPECT_EQ(alone, c.utf8);
    }
}

}  // namespace
