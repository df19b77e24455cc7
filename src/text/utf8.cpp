#include "text/utf8.h"

#include <cstdint>
#include <cstring>

const char kUtf8Mark[4] = "\xEF\xBB\xBF";

namespace {

unsigned char ByteAt(const char* data, size_t index) {
    return static_cast<unsigned char>(data[index]);
}

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the valid sequence at data[index], 0 when the bytes there start none.
// Shortest forms only; no surrogates (ED A0..BF); nothing above U+10FFFF (F4 90.. and F5..).
int ValidSequenceLength(const char* data, size_t size, size_t index, char32_t& codePoint) {
    const unsigned char lead = ByteAt(data, index);
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    int length = 0;
    char32_t value = 0;
    unsigned char low = 0x80;  // the range allowed for the second byte
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        if (lead == 0xE0) {
            low = 0xA0;  // below: overlong
        } else if (lead == 0xED) {
            high = 0x9F;  // above: surrogates
        }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        if (lead == 0xF0) {
            low = 0x90;  // below: overlong
        } else if (lead == 0xF4) {
            high = 0x8F;  // above: beyond U+10FFFF
        }
    } else {
        return 0;  // a continuation byte, C0, C1 or F5..FF
    }
    if (size - index < static_cast<size_t>(length)) {
        return 0;
    }
    const unsigned char second = ByteAt(data, index + 1);
    if (second < low || second > high) {
        return 0;
    }
    value = (value << 6) | (second & 0x3F);
    for (int k = 2; k < length; ++k) {
        const unsigned char next = ByteAt(data, index + static_cast<size_t>(k));
        if (!IsContinuation(next)) {
            return 0;
        }
        value = (value << 6) | (next & 0x3F);
    }
    codePoint = value;
    return length;
}

// The code points of Windows-1252's bytes 0x80 to 0x9F; the five it leaves undefined map to
// the C1 control of the same number, as Windows' own conversion does.
const char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

Utf8Scan ScanUtf8(const char* data, size_t size) {
    Utf8Scan scan;
    size_t index = 0;
    while (index < size) {
        // ASCII, by far the most of any menu file, goes by eight bytes at a time.
        uint64_t word = 0;
        if (size - index >= sizeof word) {
            std::memcpy(&word, data + index, sizeof word);
            if ((word & 0x8080808080808080ULL) == 0) {
                index += sizeof word;
                continue;
            }
        }
        if (ByteAt(data, index) < 0x80) {
            ++index;
            continue;
        }
        char32_t codePoint = 0;
        const int length = ValidSequenceLength(data, size, index, codePoint);
        if (length == 0) {
            scan.Valid = false;
            return scan;
        }
        scan.HasMultiByte = true;
        index += static_cast<size_t>(length);
    }
    return scan;
}

Utf8Scan ScanUtf8(const Text& text) {
    return ScanUtf8(text.data(), text.size());
}

Utf8Scan Utf8ScanJoin(Utf8Scan a, Utf8Scan b) {
    Utf8Scan joined;
    joined.Valid = a.Valid && b.Valid;
    joined.HasMultiByte = a.HasMultiByte || b.HasMultiByte;
    return joined;
}

MenuEncoding DecideMenuEncoding(bool startsWithMark, Utf8Scan scan) {
    if (startsWithMark) {
        return MenuEncoding::Utf8WithMark;
    }
    return scan.Valid && scan.HasMultiByte ? MenuEncoding::Utf8 : MenuEncoding::Ansi;
}

MenuEncoding DecideMenuEncoding(const char* data, size_t size) {
    const bool mark = size >= 3 && std::memcmp(data, kUtf8Mark, 3) == 0;
    return DecideMenuEncoding(mark, ScanUtf8(data, size));
}

bool StartsWithUtf8Mark(const Text& text) {
    return text.compare(0, 3, kUtf8Mark) == 0;
}

int DecodeUtf8(const Text& text, size_t index, char32_t& codePoint) {
    const int length = ValidSequenceLength(text.data(), text.size(), index, codePoint);
    if (length == 0) {
        codePoint = kReplacementCharacter;
        return 1;
    }
    return length;
}

// Writes the UTF-8 bytes of `codePoint` (U+FFFD's for a surrogate or a value above
// U+10FFFF) to `bytes` and returns how many: 1 up to U+007F, 2 up to U+07FF, 3 up to
// U+FFFF, 4 above.  0x7FF -> DF BF, 2; 0x800 -> E0 A0 80, 3
size_t EncodeUtf8Into(char32_t codePoint, char* bytes) {
    if ((codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF) {
        codePoint = kReplacementCharacter;
    }
    if (codePoint < 0x80) {
        bytes[0] = static_cast<char>(codePoint);
        return 1;
    }
    if (codePoint < 0x800) {
        bytes[0] = static_cast<char>(0xC0 | (codePoint >> 6));
        bytes[1] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 2;
    }
    if (codePoint < 0x10000) {
        bytes[0] = static_cast<char>(0xE0 | (codePoint >> 12));
        bytes[1] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        bytes[2] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 3;
    }
    bytes[0] = static_cast<char>(0xF0 | (codePoint >> 18));
    bytes[1] = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    bytes[2] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    bytes[3] = static_cast<char>(0x80 | (codePoint & 0x3F));
    return 4;
}

Text EncodeUtf8(char32_t codePoint) {
    char bytes[4];
    return Text(bytes, EncodeUtf8Into(codePoint, bytes));
}

int Utf8CharCount(const Text& text) {
    int count = 0;
    size_t index = 0;
    while (index < text.size()) {
        char32_t codePoint = 0;
        index += static_cast<size_t>(DecodeUtf8(text, index, codePoint));
        ++count;
    }
    return count;
}

size_t Utf8ByteIndexOfChar(const Text& text, int count) {
    size_t index = 0;
    for (int k = 0; k < count && index < text.size(); ++k) {
        char32_t codePoint = 0;
        index += static_cast<size_t>(DecodeUtf8(text, index, codePoint));
    }
    return index;
}

void AppendWindows1252AsUtf8(const char* ansi, size_t size, Text& utf8) {
    // Bytes below 0x80 take one byte, 0x80 to 0x9F the three of their sign or two (the
    // undefined five, and the C1 controls), 0xA0 and up two.
    size_t length = 0;
    for (size_t k = 0; k < size; ++k) {
        const unsigned char value = ByteAt(ansi, k);
        if (value < 0x80) {
            length += 1;
        } else {
            length += value >= 0xA0 || kWindows1252High[value - 0x80] < 0x800 ? 2 : 3;
        }
    }
    utf8.reserve(utf8.size() + length);
    for (size_t k = 0; k < size; ++k) {
        const unsigned char value = ByteAt(ansi, k);
        if (value < 0x80) {
            utf8.push_back(ansi[k]);
        } else {
            const char32_t codePoint = value < 0xA0 ? kWindows1252High[value - 0x80] : value;
            char bytes[4];
            utf8.append(bytes, EncodeUtf8Into(codePoint, bytes));
        }
    }
}

Text Windows1252ToUtf8(const Text& ansi) {
    Text utf8;
    AppendWindows1252AsUtf8(ansi.data(), ansi.size(), utf8);
    return utf8;
}

Text AnsiToUtf8(const Text& ansi) {
    Text utf8;
    AnsiScratch scratch;
    if (!AppendAnsiAsUtf8(ansi.data(), ansi.size(), utf8, scratch)) {
        return Text();
    }
    return utf8;
}
