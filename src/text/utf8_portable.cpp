// ANSI text where the system's code page cannot be asked: Windows-1252.
#include "text/utf8.h"

Text AnsiToUtf8(const Text& ansi) {
    return Windows1252ToUtf8(ansi);
}
