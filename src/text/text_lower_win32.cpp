// Lowercasing through the system: CharLowerBuffW lowers every character by Windows' rules.
#include <windows.h>

#include <string>

#include "text/text.h"
#include "text/utf8.h"
#include "text/wide_win32.h"

namespace {

bool IsStrayByte(char32_t codePoint, int length) {
    return codePoint == kReplacementCharacter && length == 1;
}

void AppendLowered(const Text& run, Text& lowered) {
    std::wstring wide = Widen(run);
    if (!wide.empty()) {
        CharLowerBuffW(&wide[0], static_cast<DWORD>(wide.size()));
    }
    lowered += Narrow(wide);
}

}  // namespace

// Pure ASCII (a path, nearly always) is lowered byte by byte, as CharLowerA would. Otherwise
// each stretch of valid UTF-8 goes through UTF-16 as a whole, and a stray byte, which UTF-16
// cannot hold, is copied between them.
Text TextLower(const Text& text) {
    const Utf8Scan scan = ScanUtf8(text);
    if (scan.Valid && !scan.HasMultiByte) {
        Text lowered = text;
        for (char& byte : lowered) {
            if (byte >= 'A' && byte <= 'Z') {
                byte = static_cast<char>(byte + ('a' - 'A'));
            }
        }
        return lowered;
    }
    Text lowered;
    lowered.reserve(text.size());
    size_t runStart = 0;
    size_t index = 0;
    while (index < text.size()) {
        char32_t codePoint = 0;
        const int length = DecodeUtf8(text, index, codePoint);
        if (IsStrayByte(codePoint, length)) {
            AppendLowered(text.substr(runStart, index - runStart), lowered);
            lowered.push_back(text[index]);
            runStart = index + 1;
        }
        index += static_cast<size_t>(length);
    }
    AppendLowered(text.substr(runStart), lowered);
    return lowered;
}
