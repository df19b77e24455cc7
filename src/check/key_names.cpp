/*
 * Turns key codes and key events into short readable text, and caches the events that each script
 * token produces. One table of known keys feeds both the names and the symbols, and a key without
 * a symbol falls back to its name in brackets. The token events are built on the first request,
 * over a single shared layout, and callers get references into that cache.
 */
#include "check/key_names.h"

#include <cstdio>

#include "keys/virtual_keys.h"

namespace {

struct KnownKey {
    uint8_t KeyCode;
    const char* Name;
    const char* Symbol;  // null: the name in angle brackets
};

// KeyName tests digits, letters, F keys and 0xFF before it looks here, so a Name added for one of
// those would not show, though its Symbol would.
const KnownKey kKnownKeys[] = {
    {0x08, "Backspace", "\xE2\x8C\xAB"},  // ⌫
    {0x09, "Tab", "\xE2\x87\xA5"},        // ⇥
    {0x0D, "Enter", "\xE2\x8F\x8E"},      // ⏎
    {0x10, "Shift", nullptr},
    {0x11, "Ctrl", nullptr},
    {0x12, "Alt", nullptr},
    {0x14, "CapsLock", nullptr},
    {0x1B, "Escape", nullptr},
    {0x20, "Space", " "},
    {0x21, "PageUp", nullptr},
    {0x22, "PageDown", nullptr},
    {0x23, "End", nullptr},
    {0x24, "Home", nullptr},
    {0x25, "Left", "\xE2\x86\x90"},   // ←
    {0x26, "Up", "\xE2\x86\x91"},     // ↑
    {0x27, "Right", "\xE2\x86\x92"},  // →
    {0x28, "Down", "\xE2\x86\x93"},   // ↓
    {0x2C, "PrintScreen", nullptr},
    {0x2D, "Insert", nullptr},
    {0x2E, "Delete", nullptr},
    {0xA5, "RightAlt", nullptr},
    {0xBA, "OEM_1", nullptr},
    {0xBB, "OEM_PLUS", nullptr},
    {0xBC, "OEM_COMMA", nullptr},
    {0xBD, "OEM_MINUS", nullptr},
    {0xBE, "OEM_PERIOD", nullptr},
    {0xBF, "OEM_2", nullptr},
    {0xC0, "OEM_3", nullptr},
    {0xDB, "OEM_4", nullptr},
    {0xDC, "OEM_5", nullptr},
    {0xDD, "OEM_6", nullptr},
    {0xDE, "OEM_7", nullptr},
    {0xDF, "OEM_8", nullptr},
    {0xE2, "OEM_102", nullptr},
};

// Returns the first match, so a second row with the same code has no effect; null when the code
// has no row.
const KnownKey* FindKnownKey(uint8_t keyCode) {
    for (const KnownKey& key : kKnownKeys) {
        if (key.KeyCode == keyCode) {
            return &key;
        }
    }
    return nullptr;
}

Text Hex(unsigned value) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "0x%02X", value);
    return buffer;
}

}  // namespace

Text KeyName(uint8_t keyCode) {
    if ((keyCode >= '0' && keyCode <= '9') || (keyCode >= 'A' && keyCode <= 'Z')) {
        return Text(1, static_cast<char>(keyCode));
    }
    // 0x74 - 0x70 + 1 = 5 gives "F5"; the range ends at 0x87, "F24".
    if (keyCode >= 0x70 && keyCode <= 0x87) {
        return "F" + std::to_string(keyCode - 0x70 + 1);
    }
    if (keyCode == 0xFF) {
        return "no key (0xFF)";
    }
    if (const KnownKey* key = FindKnownKey(keyCode)) {
        // Rows from 0xBA up carry their code as well: 0xBC becomes "OEM_COMMA (0xBC)", while 0xA5
        // stays "RightAlt".
        if (keyCode >= 0xBA) {
            return Text(key->Name) + " (" + Hex(keyCode) + ")";
        }
        return key->Name;
    }
    return "key " + Hex(keyCode);
}

Text KeyEventText(const KeyEvent& event) {
    const char* direction = event.Direction == KeyDirection::Press ? " down" : " up";
    // A nonzero Character decides the form: the key code and scan code are then left out of the
    // text.
    if (event.Character != 0) {
        char unit[16];
        std::snprintf(unit, sizeof unit, "U+%04X", static_cast<unsigned>(event.Character));
        return unit + Text(direction) + " [Unicode]";
    }
    Text scan = "[scan ";
    if (event.Extended) {
        scan += "0xE0 ";
    }
    return KeyName(event.KeyCode) + direction + " " + scan + Hex(event.ScanCode) + "]";
}

Text KeySymbol(uint8_t keyCode) {
    const KnownKey* key = FindKnownKey(keyCode);
    if (key != nullptr && key->Symbol != nullptr) {
        return key->Symbol;
    }
    return "\xE2\x9F\xA8" + KeyName(keyCode) + "\xE2\x9F\xA9";  // ⟨name⟩
}

const KeyLayout& TokenLayout() {
    static const KeyLayout layout = VirtualKeyLayout(VirtualKeyLookups{});
    return layout;
}

const std::vector<KeyEvent>& TokenEvents(int token) {
    // Each token's events once, as the translation gives them.
    static const std::vector<std::vector<KeyEvent>> events = [] {
        std::vector<std::vector<KeyEvent>> all;
        for (const Text& name : KeyTokenNames()) {
            all.push_back(TranslateKeyScript("{" + name + "}", TokenLayout()));
        }
        return all;
    }();
    // The index is not checked here: token must be at least 0 and below the number of names in
    // KeyTokenNames.
    return events[static_cast<size_t>(token)];
}
