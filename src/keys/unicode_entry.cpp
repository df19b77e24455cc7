/*
 * Rewrites a list of key events in one pass, so that the result holds no character events, just
 * presses and releases of keys the layout has. Ordinary key events are copied through and recorded
 * in a table of which keys are down. A character's press consults that table to lift held
 * modifiers, appends the whole entry, then puts the modifiers back. The entry is built in a list
 * of its own and joined to the output once every key of it is found.
 */
#include "keys/unicode_entry.h"

#include <array>

namespace {

const NamedKey kHeldModifiers[] = {NamedKey::Shift, NamedKey::Ctrl, NamedKey::Alt};

KeyEvent Key(uint8_t code, KeyDirection direction) {
    KeyEvent event;
    event.KeyCode = code;
    event.Direction = direction;
    return event;
}

// The presses and releases that type `character` with its key on `layout`, modifiers
// around it; false when no key of the layout types it with Shift, Ctrl and Alt alone.
bool TypeWithItsKey(char32_t character, const KeyLayout& layout, std::vector<KeyEvent>& out) {
    const CharKey key = layout.KeyOfChar(character);
    // A dead key is refused because its press waits to combine with the next key instead of typing
    // the character.
    if (key.Code == 0 || key.Dead ||
        (key.Modifiers & ~(kModifierShift | kModifierCtrl | kModifierAlt)) != 0) {
        return false;
    }
    // The modifier codes are all looked up before the first event is appended, so a missing
    // modifier returns false with `out` unchanged.
    std::vector<uint8_t> modifiers;
    const std::array<std::pair<uint8_t, NamedKey>, 3> bits = {{{kModifierShift, NamedKey::Shift},
                                                               {kModifierCtrl, NamedKey::Ctrl},
                                                               {kModifierAlt, NamedKey::Alt}}};
    for (const auto& bit : bits) {
        if ((key.Modifiers & bit.first) != 0) {
            const uint8_t code = layout.CodeOfName(bit.second);
            if (code == 0) {
                return false;
            }
            modifiers.push_back(code);
        }
    }
    for (const uint8_t code : modifiers) {
        out.push_back(Key(code, KeyDirection::Press));
    }
    out.push_back(Key(key.Code, KeyDirection::Press));
    out.push_back(Key(key.Code, KeyDirection::Release));
    // Released in reverse, so the modifier pressed last comes up first.
    for (auto code = modifiers.rbegin(); code != modifiers.rend(); ++code) {
        out.push_back(Key(*code, KeyDirection::Release));
    }
    return true;
}

// The entry of `character`: Ctrl+Shift+U, its hex digits, Space; false, with `out` as it
// was, when the layout lacks a key of it.
bool AppendEntry(char32_t character, const KeyLayout& layout, std::vector<KeyEvent>& out) {
    const uint8_t ctrl = layout.CodeOfName(NamedKey::Ctrl);
    const uint8_t shift = layout.CodeOfName(NamedKey::Shift);
    const uint8_t u = layout.CodeOfName(NamedKey::U);
    if (ctrl == 0 || shift == 0 || u == 0) {
        return false;
    }
    std::vector<KeyEvent> entry = {
        Key(ctrl, KeyDirection::Press),    Key(shift, KeyDirection::Press),
        Key(u, KeyDirection::Press),       Key(u, KeyDirection::Release),
        Key(shift, KeyDirection::Release), Key(ctrl, KeyDirection::Release)};
    const char kHex[] = "0123456789abcdef";
    char digits[8];
    int count = 0;
    // Takes the lowest four bits first: 0xE9 stores '9', then 'e'. The `count == 0` test gives
    // zero one digit, and 32 bits make at most eight, which `digits` just holds.
    for (uint32_t rest = character; rest != 0 || count == 0; rest >>= 4) {
        digits[count++] = kHex[rest & 0xF];
    }
    // Reads the digits from the back, so the highest is typed first: 'e', then '9'.
    while (count > 0) {
        if (!TypeWithItsKey(static_cast<char32_t>(digits[--count]), layout, entry)) {
            return false;
        }
    }
    if (!TypeWithItsKey(U' ', layout, entry)) {
        return false;
    }
    out.insert(out.end(), entry.begin(), entry.end());
    return true;
}

}  // namespace

std::vector<KeyEvent> WithUnicodeEntries(const std::vector<KeyEvent>& events,
                                         const KeyLayout& layout) {
    std::vector<KeyEvent> out;
    std::array<bool, 256> down{};
    for (const KeyEvent& event : events) {
        if (event.Character == 0) {
            down[event.KeyCode] = event.Direction == KeyDirection::Press;
            out.push_back(event);
            continue;
        }
        // The press already produced the complete entry, releases included, so the character's
        // release adds nothing.
        if (event.Direction != KeyDirection::Press) {
            continue;
        }
        std::vector<uint8_t> held;
        for (const NamedKey name : kHeldModifiers) {
            const uint8_t code = layout.CodeOfName(name);
            if (code != 0 && down[code]) {
                held.push_back(code);
                out.push_back(Key(code, KeyDirection::Release));
            }
        }
        AppendEntry(event.Character, layout, out);
        // `down` needs no update around the entry, since each key lifted is pressed again here.
        for (const uint8_t code : held) {
            out.push_back(Key(code, KeyDirection::Press));
        }
    }
    return out;
}
