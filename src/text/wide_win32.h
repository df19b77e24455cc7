// UTF-8 Text to and from the UTF-16 the W functions take, at the edge of the program.
#pragma once

#include <string>

#include "text/text.h"

// Invalid UTF-8 bytes become U+FFFD.  "Gr\xC3\xBC\xC3\x9F" -> L"Grüß"
std::wstring Widen(const Text& utf8);

// Unpaired surrogates become U+FFFD.  L"Анна" -> "\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0"
Text Narrow(const std::wstring& utf16);
Text Narrow(const wchar_t* utf16, size_t length);
