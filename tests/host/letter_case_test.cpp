/*
 * Pins CapitalOf, which maps one code point to its capital and gives back unchanged whatever has
 * no capital of a single code point. The rows take samples from several scripts and from the
 * exceptions within them.
 */
#include "text/letter_case.h"

#include <gtest/gtest.h>

namespace {

// A fixed distance is not enough: U+00E9 lies 0x20 above its capital, but U+00FF has its capital
// at U+0178, and U+00F7 sits among the small letters without being one.
TEST(CapitalOf, GivesTheCapitalOfASmallLetterAndLeavesEverythingElse) {
    const struct {
        const char* what;
        // In Latin Extended-A the small letter is odd in some pairs (U+0107) and even in others
        // (U+013E), so the lowest bit alone does not tell the case.
        char32_t letter, capital;
    } rows[] = {
        {"ASCII", U'a', U'A'},
        {"ASCII, last", U'z', U'Z'},
        {"a capital stays", U'A', U'A'},
        {"a digit stays", U'7', U'7'},
        {"punctuation just past the letters", U'{', U'{'},
        {"Latin-1", U'\u00E9', U'\u00C9'},
        {"Latin-1: the division sign is no letter", U'\u00F7', U'\u00F7'},
        {"Latin-1: y with diaeresis", U'\u00FF', U'\u0178'},
        {"sharp s has no capital of one letter", U'\u00DF', U'\u00DF'},
        {"Latin Extended-A, even pairs", U'\u0107', U'\u0106'},
        {"Latin Extended-A, a capital of a pair stays", U'\u0106', U'\u0106'},
        {"Latin Extended-A, odd pairs", U'\u013E', U'\u013D'},
        {"Latin Extended-A, z with caron", U'\u017E', U'\u017D'},
        {"dotless i", U'\u0131', U'I'},
        {"kra has no capital", U'\u0138', U'\u0138'},
        {"Latin Extended Additional", U'\u1EA1', U'\u1EA0'},
        {"Greek", U'\u03C0', U'\u03A0'},
        {"Greek final sigma", U'\u03C2', U'\u03A3'},
        {"Greek with tonos", U'\u03AC', U'\u0386'},
        {"Greek upsilon with tonos", U'\u03CD', U'\u038E'},
        {"Cyrillic", U'\u0436', U'\u0416'},
        {"Cyrillic io", U'\u0451', U'\u0401'},
        {"Cyrillic, extended pairs", U'\u04D1', U'\u04D0'},
        {"Ukrainian ghe with upturn", U'\u0491', U'\u0490'},
        {"Armenian", U'\u0561', U'\u0531'},
        {"full-width Latin", U'\uFF41', U'\uFF21'},
        {"CJK has no case", U'\u6F22', U'\u6F22'},
        {"an emoji has no case", U'\U0001F600', U'\U0001F600'},
        {"the euro sign", U'\u20AC', U'\u20AC'},
    };
    for (const auto& row : rows) {
        // The casts make a failure print the code points as numbers.
        EXPECT_EQ(static_cast<uint32_t>(CapitalOf(row.letter)), static_cast<uint32_t>(row.capital))
            << row.what;
    }
}

}  // namespace
