// Lowercasing where the system cannot be asked: the capitals of Latin-1 and Windows-1252.
#include "text/text.h"
#include "text/utf8.h"

namespace {

// 'A' -> 'a'; U+00C9 (E acute) -> U+00E9; U+00D7 (multiplication sign) stays; U+0178 (Y
// diaeresis) -> U+00FF; U+0416 (Cyrillic) stays.
char32_t LowerLatinCodePoint(char32_t codePoint) {
    if ((codePoint >= 'A' && codePoint <= 'Z') ||
        (codePoint >= 0xC0 && codePoint <= 0xDE && codePoint != 0xD7)) {
        return codePoint + 0x20;
    }
    switch (codePoint) {
        case 0x0152:  // OE ligature
        case 0x0160:  // S caron
        case 0x017D:  // Z caron
            return codePoint + 1;
        case 0x0178:  // Y diaeresis
            return 0xFF;
        default:
            return codePoint;
    }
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
            lowered.push_back(static_cast<char>(LowerLatinCodePoint(codePoint)));
        } else if (codePoint == kReplacementCharacter && length == 1) {
            lowered.push_back(text[index]);  // a stray byte stays as it is
        } else {
            lowered += EncodeUtf8(LowerLatinCodePoint(codePoint));
        }
        index += static_cast<size_t>(length);
    }
    return lowered;
}
