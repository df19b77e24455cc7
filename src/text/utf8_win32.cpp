// ANSI text through the system's own code page.
#include <windows.h>

#include <string>

#include "text/utf8.h"
#include "text/wide_win32.h"

// Through UTF-16, as the system itself reads ANSI text: one call per line keeps a two-byte
// character of an East Asian code page whole.
Text AnsiToUtf8(const Text& ansi) {
    if (ansi.empty()) {
        return Text();
    }
    const int size = static_cast<int>(ansi.size());
    const int count = MultiByteToWideChar(CP_ACP, 0, ansi.data(), size, nullptr, 0);
    if (count <= 0) {
        return Text();
    }
    std::wstring wide(static_cast<size_t>(count), L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi.data(), size, &wide[0], count);
    return Narrow(wide);
}
