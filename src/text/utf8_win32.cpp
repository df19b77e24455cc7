// ANSI text through the system's own code page.
#include <windows.h>

#include <algorithm>

#include "text/utf8.h"

// Through UTF-16, as the system itself reads ANSI text: one call per line keeps a two-byte
// character of an East Asian code page whole. The UTF-16 form lives in `scratch`, which
// grows by doubling and is reused for the next line; `utf8` grows once, to the exact size.
bool AppendAnsiAsUtf8(const char* ansi, size_t size, Text& utf8, AnsiScratch& scratch) {
    if (size == 0) {
        return true;
    }
    const int bytes = static_cast<int>(size);
    const int units = MultiByteToWideChar(CP_ACP, 0, ansi, bytes, nullptr, 0);
    if (units <= 0) {
        return false;
    }
    if (scratch.Wide.size() < static_cast<size_t>(units)) {
        scratch.Wide.resize(std::max(static_cast<size_t>(units), 2 * scratch.Wide.size()));
    }
    wchar_t* wide = &scratch.Wide[0];
    if (MultiByteToWideChar(CP_ACP, 0, ansi, bytes, wide, units) != units) {
        return false;
    }
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide, units, nullptr, 0, nullptr, nullptr);
    if (length <= 0) {
        return false;
    }
    const size_t before = utf8.size();
    utf8.resize(before + static_cast<size_t>(length));
    WideCharToMultiByte(CP_UTF8, 0, wide, units, &utf8[before], length, nullptr, nullptr);
    return true;
}
