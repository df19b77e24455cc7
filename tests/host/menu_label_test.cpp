/*
 * Runs tables of menu labels through the label parser and the GTK converter and compares the
 * results with texts and byte positions written out by hand. A single '&' marks the character
 * after it as the access key, and '&&' stands for one visible '&'. The parser reports the key's
 * place twice, in the shown text and in the label, because each mark dropped moves the two apart.
 * The converter rewrites the same syntax with GTK's '_' mark.
 */
#include "menu/menu_label.h"

#include <gtest/gtest.h>

namespace {

TEST(ParseMenuLabel, FindsTheShownTextAndTheFirstAccessKey) {
    const struct {
        const char* label;
        Text text;
        Text shown;
        Text accessKey;  // "" for none
    } rows[] = {
        {"leading key", "&File", "File", "F"},
        {"key inside", "Sa&ve as", "Save as", "v"},
        {"double ampersand", "Salt && pepper", "Salt & pepper", ""},
        {"double, then a key", "Salt && &pepper", "Salt & pepper", "p"},
        {"only the first key counts", "&a&b", "ab", "a"},
        {"lone ampersand at the end", "Tail&", "Tail", ""},
        {"three ampersands", "&&&x", "&x", "x"},
        {"key on a two-byte letter",
         "&\xC3\x89"
         "diteur",
         "\xC3\x89"
         "diteur",
         "\xC3\x89"},
        {"key on a four-byte emoji", "a&\xF0\x9F\x98\x80", "a\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"key on an invalid byte",
         "&\xE9"
         "t\xE9",
         "\xE9"
         "t\xE9",
         "\xE9"},
        {"underscore is plain here", "snake_case", "snake_case", ""},
        {"empty", "", "", ""},
        {"ampersand alone", "&", "", ""},
    };
    for (const auto& row : rows) {
        const LabelParts parts = ParseMenuLabel(row.text);
        EXPECT_EQ(parts.Shown, row.shown) << row.label;
        // The key is a byte offset and a byte count into Shown, so a multi-byte letter must be
        // counted whole: the emoji row needs offset 1 and size 4. With no key the size is 0 and
        // substr gives "", though the offset must still lie within Shown or substr throws.
        EXPECT_EQ(parts.Shown.substr(parts.AccessKey, parts.AccessKeySize), row.accessKey)
            << row.label;
    }
}

// Where the key stands in the label itself, and a '&' left over at the end: what a checker
// points at.
TEST(ParseMenuLabel, SaysWhereTheKeyStandsAndWhetherAMarkIsLeftOver) {
    const struct {
        const char* label;
        Text text;
        // A byte index that counts the marks: in "Salt && &pepper" the p is at 9, while in the
        // shown "Salt & pepper" it is at 7.
        size_t keyInLabel;  // checked when the label has a key
        // Marks pair off from the left, so "&&" leaves none over and "&&&" leaves one.
        bool endsInLoneMark;
    } rows[] = {
        {"leading key", "&File", 1, false},
        {"after a doubled mark", "Salt && &pepper", 9, false},
        {"three marks", "&&&x", 3, false},
        {"a lone mark at the end", "Salt &", 0, true},
        {"a doubled mark at the end", "a&&", 0, false},
        {"a doubled and a lone one", "&&&", 0, true},
        {"a key, then a lone mark", "&a b&", 1, true},
    };
    for (const auto& row : rows) {
        const LabelParts parts = ParseMenuLabel(row.text);
        if (parts.AccessKeySize != 0) {
            EXPECT_EQ(parts.AccessKeyInLabel, row.keyInLabel) << row.label;
        }
        EXPECT_EQ(parts.EndsInLoneMark, row.endsInLoneMark) << row.label;
    }
}

// GTK takes a single '_' as the mark and '__' as a visible underscore, so "a_&b" becomes "a__"
// followed by "_b".
TEST(GtkMnemonicOfLabel, MarksTheAccessKeyAndKeepsUnderscoresVisible) {
    const struct {
        const char* label;
        Text text, expected;
    } rows[] = {
        {"leading key", "&File", "_File"},
        {"double ampersand shows one", "Salt && pepper", "Salt & pepper"},
        {"underscore doubled", "snake_case", "snake__case"},
        {"underscore and key", "snake_case &x", "snake__case _x"},
        // GTK would read "___x" as "_x" with x its key: the letter after is no access key.
        {"key on an underscore: shown, and no key at all", "&_x", "__x"},
        {"key on a last underscore", "Save &_", "Save __"},
        {"an underscore passed over for a later key", "a_&b", "a___b"},
        {"two keys, one mark", "&a&b", "_ab"},
        {"lone ampersand dropped", "Tail&", "Tail"},
        {"key on a two-byte letter",
         "&\xC3\x89"
         "t\xC3\xA9",
         "_\xC3\x89"
         "t\xC3\xA9"},
        {"empty", "", ""},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(GtkMnemonicOfLabel(row.text), row.expected) << row.label;
    }
}

}  // namespace
