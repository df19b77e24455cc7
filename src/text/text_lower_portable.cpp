// Lowercasing where the system cannot be asked: the capital letters of the Latin, Greek,
// Cyrillic and Armenian alphabets, as the system's own mapping pairs them.
#include "text/text.h"
#include "text/utf8.h"

namespace {

bool IsEven(char32_t codePoint) {
    return codePoint % 2 == 0;
}

// 'A' -> 'a'; U+00C9 (E acute) -> U+00E9; U+00D7 (multiplication sign) stays; U+0178 (Y
// diaeresis) -> U+00FF; U+0416 (Cyrillic Zhe) -> U+0436; U+0391 (Alpha) -> U+03B1; U+00DF
// (sharp s, no capital here) stays.
char32_t LowerCodePoint(char32_t c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) {
        return c + 0x20;
    }
    if (c < 0x100) {
        return c;
    }
    // Latin Extended-A: capitals and small letters alternate, with the odd ones out.
    if (c == 0x0130) {
        return 'i';  // capital I with dot above
    }
    if (c == 0x0178) {
        return 0xFF;
    }
    if ((c <= 0x0137 && IsEven(c)) || (c >= 0x0139 && c <= 0x0148 && !IsEven(c)) ||
        (c >= 0x014A && c <= 0x0177 && IsEven(c)) || (c >= 0x0179 && c <= 0x017E && !IsEven(c))) {
        return c + 1;
    }
    // Greek.
    if (c == 0x0386) {
        return 0x03AC;
    }
    if (c >= 0x0388 && c <= 0x038A) {
        return c + 0x25;
    }
    if (c == 0x038C) {
        return 0x03CC;
    }
    if (c == 0x038E || c == 0x038F) {
        return c + 0x3F;
    }
    if ((c >= 0x0391 && c <= 0x03A1) || (c >= 0x03A3 && c <= 0x03AB)) {
        return c + 0x20;
    }
    // Cyrillic.
    if (c >= 0x0400 && c <= 0x040F) {
        return c + 0x50;
    }
    if (c >= 0x0410 && c <= 0x042F) {
        return c + 0x20;
    }
    if (c == 0x04C0) {
        return 0x04CF;
    }
    if ((c >= 0x0460 && c <= 0x0481 && IsEven(c)) || (c >= 0x048A && c <= 0x04BF && IsEven(c)) ||
        (c >= 0x04C1 && c <= 0x04CE && !IsEven(c)) || (c >= 0x04D0 && c <= 0x052F && IsEven(c))) {
        return c + 1;
    }
    // Armenian.
    if (c >= 0x0531 && c <= 0x0556) {
        return c + 0x30;
    }
    return c;
}

}  // namespace

Text TextLower(const Text& text) {
    Text lowered;
    lowered.reserve(text.size());
    size_t index = 0;
    while (index < text.size()) {
        char32_t codePoint = 0;
        const int length = DecodeUtf8(text, index, codePoint);
        if (codePoint < 0x80) {
            lowered.push_back(static_cast<char>(LowerCodePoint(codePoint)));
        } else if (codePoint == kReplacementCharacter && length == 1) {
            lowered.push_back(text[index]);  // a stray byte stays as it is
        } else {
            lowered += EncodeUtf8(LowerCodePoint(codePoint));
        }
        index += static_cast<size_t>(length);
    }
    return lowered;
}
