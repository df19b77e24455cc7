#include "keys/unicode_entry.h"

#include <gtest/gtest.h>

namespace {

// A Latin layout: each lowercase letter, digit and the space on the key of its own ASCII
// code, capitals with Shift; Shift, Ctrl and Alt on keys 1, 2 and 3. Without `hasU` it has no
// U key (nor the letter u).
KeyLayout LatinLayout(bool hasU = true) {
    KeyLayout layout;
    layout.KeyOfChar = [hasU](char32_t ch) {
        const bool lower = (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == ' ';
        if (!hasU && (ch == 'u' || ch == 'U')) {
            return CharKey{};
        }
        if (lower) {
            return CharKey{static_cast<uint8_t>(ch), 0, false};
        }
        if (ch >= 'A' && ch <= 'Z') {
            return CharKey{static_cast<uint8_t>(ch - 'A' + 'a'), kModifierShift, false};
        }
        return CharKey{};
    };
    layout.CodeOfName = [hasU](NamedKey key) -> uint8_t {
        switch (key) {
            case NamedKey::Shift:
                return 1;
            case NamedKey::Ctrl:
                return 2;
            case NamedKey::Alt:
                return 3;
            default:
                break;
        }
        if (key >= NamedKey::A && key <= NamedKey::Z) {
            const char letter =
                static_cast<char>('a' + (static_cast<int>(key) - static_cast<int>(NamedKey::A)));
            return letter == 'u' && !hasU ? 0 : static_cast<uint8_t>(letter);
        }
        return 0;
    };
    return layout;
}

// The events as a line: "+S" "-C" for the modifiers, "+u" "-u" for other keys, "#" for a
// character event left in.
std::string Written(const std::vector<KeyEvent>& events) {
    std::string line;
    for (const KeyEvent& event : events) {
        if (!line.empty()) {
            line += ' ';
        }
        if (event.Character != 0) {
            line += '#';
            continue;
        }
        line += event.Direction == KeyDirection::Press ? '+' : '-';
        const char* names[] = {"", "S", "C", "A"};
        line += event.KeyCode < 4 ? names[event.KeyCode] : std::string(1, char(event.KeyCode));
    }
    return line;
}

const char kEntry[] = "+C +S +u -u -S -C";

}  // namespace

TEST(WithUnicodeEntries, EntersEachCharacterWithoutAKeyByItsCodePoint) {
    const struct {
        const char* label;
        Text script;
        bool hasU;
        std::string expected;
    } rows[] = {
        {"a Latin letter beyond the layout", "\xC3\xA9", true,
         std::string(kEntry) + " +e -e +9 -9 +  - "},
        {"between keys of the layout",
         "a\xE2\x82\xAC"
         "B",
         true, "+a -a " + std::string(kEntry) + " +2 -2 +0 -0 +a -a +c -c +  -  +S +b -b -S"},
        {"beyond the basic plane", "\xF0\x9F\x98\x80", true,
         std::string(kEntry) + " +1 -1 +f -f +6 -6 +0 -0 +0 -0 +  - "},
        // Under a held Shift the translation asks for the capital, U+00C9.
        {"held modifiers let go for the entry and taken again", "{Shift}{Ctrl}\xC3\xA9", true,
         "+S +C -S -C " + std::string(kEntry) + " +c -c +9 -9 +  -  +S +C"},
        {"no U key: the character is left out",
         "a\xC3\xA9"
         "b",
         false, "+a -a +b -b"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        const KeyLayout layout = LatinLayout(row.hasU);
        EXPECT_EQ(Written(WithUnicodeEntries(TranslateKeyScript(row.script, layout), layout)),
                  row.expected);
    }
}
