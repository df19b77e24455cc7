/*
 * Converts between UTF-8 and UTF-16 with two system calls each way: the first measures, the second
 * fills a string of exactly that size.
 */
#include "text/wide_win32.h"

#include <windows.h>

std::wstring Widen(const Text& utf8) {
    if (utf8.empty()) {
        return std::wstring();
    }
    const int size = static_cast<int>(utf8.size());
    // Passing the size instead of -1 keeps a terminator out of the count: the 4 bytes "Gr\xC3\xBC"
    // give 3 units. Zero would fail, hence the early return.
    const int count = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    if (count <= 0) {
        return std::wstring();
    }
    std::wstring wide(static_cast<size_t>(count), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, &wide[0], count);
    return wide;
}

Text Narrow(const wchar_t* utf16, size_t length) {
    if (length == 0) {
        return Text();
    }
    const int size = static_cast<int>(length);
    const int count = WideCharToMultiByte(CP_UTF8, 0, utf16, size, nullptr, 0, nullptr, nullptr);
    if (count <= 0) {
        return Text();
    }
    Text narrow(static_cast<size_t>(count), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16, size, &narrow[0], count, nullptr, nullptr);
    return narrow;
}

Text Narrow(const std::wstring& utf16) {
    return Narrow(utf16.data(), utf16.size());
}
