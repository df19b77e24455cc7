// ANSI text where the system's code page cannot be asked: Windows-1252.
#include "text/utf8.h"

bool AppendAnsiAsUtf8(const char* ansi, size_t size, Text& utf8, AnsiScratch&) {
    AppendWindows1252AsUtf8(ansi, size, utf8);
    return true;
}
