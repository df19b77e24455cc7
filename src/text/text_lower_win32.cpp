// Lowercasing through the system: CharLowerA lowers by the active ANSI code page's rules.
#include <windows.h>

#include "text/text.h"

Text TextLower(const Text& text) {
    Text lowered = text;
    if (!lowered.empty()) {
        // A Text holds no zero byte and std::string keeps one after its last byte, so
        // CharLowerA sees exactly the text. (A string pointer is never below 0x10000, where
        // CharLowerA would take the argument for a single character.)
        CharLowerA(&lowered[0]);
    }
    return lowered;
}
