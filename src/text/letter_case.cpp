#include "text/letter_case.h"

#include <cstdint>

namespace {

// A run of letters whose capital lies `delta` below: every code point of [first, last], or
// with `pairs`, every second one from `first` (the small one of each capital-small pair).
struct CaseRun {
    char32_t First;
    char32_t Last;
    int32_t Delta;
    bool Pairs;
};

// In code point order; pairs list their small (odd or even) members only.
const CaseRun kRuns[] = {
    {0x0061, 0x007A, 32, false},  // a-z
    {0x00E0, 0x00F6, 32, false},  // à-ö
    {0x00F8, 0x00FE, 32, false},  // ø-þ
    {0x0101, 0x012F, 1, true},    // ā … į
    {0x0133, 0x0137, 1, true},    // ĳ ĵ ķ
    {0x013A, 0x0148, 1, true},    // ĺ … ň
    {0x014B, 0x0177, 1, true},    // ŋ … ŷ
    {0x017A, 0x017E, 1, true},    // ź ż ž
    {0x01CE, 0x01DC, 1, true},    // ǎ … ǜ
    {0x01DF, 0x01EF, 1, true},    // ǟ … ǯ
    {0x01F9, 0x021F, 1, true},    // ǹ … ȟ
    {0x0223, 0x0233, 1, true},    // ȣ … ȳ
    {0x03AD, 0x03AF, 37, false},  // έ ή ί
    {0x03B1, 0x03C1, 32, false},  // α-ρ
    {0x03C3, 0x03CB, 32, false},  // σ-ϋ
    {0x03CD, 0x03CE, 63, false},  // ύ ώ
    {0x0430, 0x044F, 32, false},  // а-я
    {0x0450, 0x045F, 80, false},  // ѐ-џ
    {0x0461, 0x0481, 1, true},    // ѡ … ҁ
    {0x048B, 0x04BF, 1, true},    // ҋ … ҿ
    {0x04C2, 0x04CE, 1, true},    // ӂ … ӎ
    {0x04D1, 0x052F, 1, true},    // ӑ … ԯ
    {0x0561, 0x0586, 48, false},  // ա-ֆ
    {0x1E01, 0x1E95, 1, true},    // ḁ … ẕ
    {0x1EA1, 0x1EFF, 1, true},    // ạ … ỿ
    {0xFF41, 0xFF5A, 32, false},  // ａ-ｚ
};

// Single letters whose capital follows no run.
const struct {
    char32_t Small;
    char32_t Capital;
} kSingles[] = {
    {0x00FF, 0x0178},  // ÿ Ÿ
    {0x0131, 0x0049},  // ı I
    {0x017F, 0x0053},  // ſ S
    {0x0180, 0x0243},  // ƀ Ƀ
    {0x0192, 0x0191},  // ƒ Ƒ
    {0x01C6, 0x01C4},  // ǆ Ǆ
    {0x01C9, 0x01C7},  // ǉ Ǉ
    {0x01CC, 0x01CA},  // ǌ Ǌ
    {0x01F3, 0x01F1},  // ǳ Ǳ
    {0x01F5, 0x01F4},  // ǵ Ǵ
    {0x03AC, 0x0386},  // ά Ά
    {0x03C2, 0x03A3},  // ς Σ
    {0x03CC, 0x038C},  // ό Ό
    {0x04CF, 0x04C0},  // ӏ Ӏ
};

}  // namespace

char32_t CapitalOf(char32_t letter) {
    for (const CaseRun& run : kRuns) {
        if (letter < run.First) {
            break;
        }
        if (letter <= run.Last && (!run.Pairs || (letter - run.First) % 2 == 0)) {
            return static_cast<char32_t>(static_cast<int32_t>(letter) - run.Delta);
        }
    }
    for (const auto& single : kSingles) {
        if (single.Small == letter) {
            return single.Capital;
        }
    }
    return letter;
}
