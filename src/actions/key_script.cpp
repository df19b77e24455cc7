#include "actions/key_script.h"

#include <array>

#include "text/utf8.h"

namespace {

enum class KeyTokenKind { ModifierPress, ModifierRelease, Key };

enum class ShiftEffect { None, Set, Clear };

struct KeyToken {
    const char* name;
    KeyTokenKind kind;
    uint8_t keyCode;
    ShiftEffect shift;
};

const uint8_t kVkShift = 0x10;
const uint8_t kVkControl = 0x11;
const uint8_t kVkMenu = 0x12;

// Every brace token the script language knows, matched byte for byte and case-sensitively.
// The modifiers have a long upper-case press form and a short mixed-case one; the release has
// the long form only. The one-letter tokens send the bare letter key with no layout lookup, so
// that {Ctrl}{A} gives Ctrl+A whatever the layout or the Shift state.
const KeyToken KeyTokenTable[] = {
    {"ALTDOWN", KeyTokenKind::ModifierPress, kVkMenu, ShiftEffect::None},
    {"Alt", KeyTokenKind::ModifierPress, kVkMenu, ShiftEffect::None},
    {"ALTUP", KeyTokenKind::ModifierRelease, kVkMenu, ShiftEffect::None},
    {"BACKSPACE", KeyTokenKind::Key, 0x08, ShiftEffect::None},
    {"CONTROLDOWN", KeyTokenKind::ModifierPress, kVkControl, ShiftEffect::None},
    {"Ctrl", KeyTokenKind::ModifierPress, kVkControl, ShiftEffect::None},
    {"CONTROLUP", KeyTokenKind::ModifierRelease, kVkControl, ShiftEffect::None},
    {"DELETE", KeyTokenKind::Key, 0x2E, ShiftEffect::None},
    {"DOWN", KeyTokenKind::Key, 0x28, ShiftEffect::None},
    {"END", KeyTokenKind::Key, 0x23, ShiftEffect::None},
    {"ENTER", KeyTokenKind::Key, 0x0D, ShiftEffect::None},
    {"T", KeyTokenKind::Key, 0x54, ShiftEffect::None},
    {"A", KeyTokenKind::Key, 0x41, ShiftEffect::None},
    {"D", KeyTokenKind::Key, 0x44, ShiftEffect::None},
    {"X", KeyTokenKind::Key, 0x58, ShiftEffect::None},
    {"V", KeyTokenKind::Key, 0x56, ShiftEffect::None},
    {"F1", KeyTokenKind::Key, 0x70, ShiftEffect::None},
    {"F2", KeyTokenKind::Key, 0x71, ShiftEffect::None},
    {"F3", KeyTokenKind::Key, 0x72, ShiftEffect::None},
    {"F4", KeyTokenKind::Key, 0x73, ShiftEffect::None},
    {"F5", KeyTokenKind::Key, 0x74, ShiftEffect::None},
    {"F6", KeyTokenKind::Key, 0x75, ShiftEffect::None},
    {"F7", KeyTokenKind::Key, 0x76, ShiftEffect::None},
    {"F8", KeyTokenKind::Key, 0x77, ShiftEffect::None},
    {"F9", KeyTokenKind::Key, 0x78, ShiftEffect::None},
    {"F10", KeyTokenKind::Key, 0x79, ShiftEffect::None},
    {"F11", KeyTokenKind::Key, 0x7A, ShiftEffect::None},
    {"F12", KeyTokenKind::Key, 0x7B, ShiftEffect::None},
    {"ESCAPE", KeyTokenKind::Key, 0x1B, ShiftEffect::None},
    {"HOME", KeyTokenKind::Key, 0x24, ShiftEffect::None},
    {"INSERT", KeyTokenKind::Key, 0x2D, ShiftEffect::None},
    {"LEFT", KeyTokenKind::Key, 0x25, ShiftEffect::None},
    {"PAGEDOWN", KeyTokenKind::Key, 0x22, ShiftEffect::None},
    {"PAGEUP", KeyTokenKind::Key, 0x21, ShiftEffect::None},
    {"PRINTSCREEN", KeyTokenKind::Key, 0x2C, ShiftEffect::None},
    {"RETURN", KeyTokenKind::Key, 0x0D, ShiftEffect::None},
    {"RIGHT", KeyTokenKind::Key, 0x27, ShiftEffect::None},
    {"SHIFTDOWN", KeyTokenKind::ModifierPress, kVkShift, ShiftEffect::Set},
    {"Shift", KeyTokenKind::ModifierPress, kVkShift, ShiftEffect::Set},
    {"SHIFTUP", KeyTokenKind::ModifierRelease, kVkShift, ShiftEffect::Clear},
    {"TAB", KeyTokenKind::Key, 0x09, ShiftEffect::None},
    {"UP", KeyTokenKind::Key, 0x26, ShiftEffect::None},
};

// The table row of the token that takes `length` bytes of `script` from byte `start`, or null:
// whole-token, case-sensitive byte comparison, without a copy of the token.
// "ENTER" -> the ENTER row; "Enter", "ENTER ", "" -> null
const KeyToken* FindKeyToken(const Text& script, size_t start, size_t length) {
    for (const KeyToken& row : KeyTokenTable) {
        if (script.compare(start, length, row.name) == 0) {
            return &row;
        }
    }
    return nullptr;
}

// Builds the events of one translation: the layout's scan codes are asked once per virtual
// key and kept, so a script asks at most 256 times whatever its length.
class EventWriter {
  public:
    EventWriter(const KeyLayout& layout, std::vector<KeyEvent>& events)
        : layout_(layout), events_(events) {}

    void Press(uint8_t keyCode) { Key(keyCode, KeyDirection::Press); }
    void Release(uint8_t keyCode) { Key(keyCode, KeyDirection::Release); }

    // One UTF-16 unit as Unicode input, down then up.
    void Unit(char16_t unit) {
        KeyEvent event;
        event.Unicode = unit;
        events_.push_back(event);
        event.Direction = KeyDirection::Release;
        events_.push_back(event);
    }

  private:
    void Key(uint8_t keyCode, KeyDirection direction) {
        if (!known_[keyCode]) {
            scans_[keyCode] = layout_.scanOfKey ? layout_.scanOfKey(keyCode) : uint16_t{0};
            known_[keyCode] = true;
        }
        KeyEvent event;
        event.KeyCode = keyCode;
        event.Direction = direction;
        event.ScanCode = scans_[keyCode];
        event.Extended = IsExtendedKey(keyCode);
        events_.push_back(event);
    }

    const KeyLayout& layout_;
    std::vector<KeyEvent>& events_;
    std::array<uint16_t, 256> scans_{};
    std::array<bool, 256> known_{};
};

// Emits what one table row says and updates the Shift state.
void EmitToken(const KeyToken& token, bool& shiftHeld, EventWriter& out) {
    switch (token.kind) {
        case KeyTokenKind::ModifierPress:
            out.Press(token.keyCode);
            break;
        case KeyTokenKind::ModifierRelease:
            out.Release(token.keyCode);
            break;
        case KeyTokenKind::Key:
            out.Press(token.keyCode);
            out.Release(token.keyCode);
            break;
    }
    if (token.shift == ShiftEffect::Set) {
        shiftHeld = true;
    } else if (token.shift == ShiftEffect::Clear) {
        shiftHeld = false;
    }
}

// Types a character the layout has a key for, with the modifiers its shift state asks for:
// bit 0 is Shift (left out while a Shift token holds it down already), bit 1 Ctrl, bit 2 Alt
// (Ctrl+Alt is how AltGr characters are reached). The modifiers go down in the order Shift,
// Ctrl, Alt and come up in reverse.
// 0x130 (")" on a US layout) -> Shift down, 0x30 down, 0x30 up, Shift up;
// 0x651 ("@" on a German layout) -> Ctrl down, Alt down, 0x51 down, 0x51 up, Alt up, Ctrl up
void EmitLayoutKey(short layoutKey, bool shiftHeld, EventWriter& out) {
    const uint8_t keyCode = static_cast<uint8_t>(layoutKey & 0xFF);
    const int shiftState = (layoutKey >> 8) & 0xFF;
    const bool withShift = (shiftState & 1) != 0 && !shiftHeld;
    const bool withCtrl = (shiftState & 2) != 0;
    const bool withAlt = (shiftState & 4) != 0;

    if (withShift) {
        out.Press(kVkShift);
    }
    if (withCtrl) {
        out.Press(kVkControl);
    }
    if (withAlt) {
        out.Press(kVkMenu);
    }
    out.Press(keyCode);
    out.Release(keyCode);
    if (withAlt) {
        out.Release(kVkMenu);
    }
    if (withCtrl) {
        out.Release(kVkControl);
    }
    if (withShift) {
        out.Release(kVkShift);
    }
}

// Types one code point: with its key when the layout has one, else as Unicode input, one
// UTF-16 unit or, beyond U+FFFF, the two units of its surrogate pair (high first), each unit
// down then up. The layout is not asked for characters beyond U+FFFF: no key types them.
// U+00E9 with no key -> E9 down, E9 up; U+1F600 -> D83D down, D83D up, DE00 down, DE00 up
void EmitCharacter(char32_t codePoint, const KeyLayout& layout, bool shiftHeld, EventWriter& out) {
    if (codePoint > 0xFFFF) {
        const char32_t offset = codePoint - 0x10000;
        out.Unit(static_cast<char16_t>(0xD800 + (offset >> 10)));
        out.Unit(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
        return;
    }
    const short layoutKey = layout.keyOfChar ? layout.keyOfChar(codePoint) : short{-1};
    if (layoutKey == -1) {
        if (codePoint != 0) {  // a zero byte types nothing: no unit stands for it
            out.Unit(static_cast<char16_t>(codePoint));
        }
    } else {
        EmitLayoutKey(layoutKey, shiftHeld, out);
    }
}

}  // namespace

bool IsExtendedKey(uint8_t keyCode) {
    switch (keyCode) {
        case 0x21:  // Page Up
        case 0x22:  // Page Down
        case 0x23:  // End
        case 0x24:  // Home
        case 0x25:  // Left
        case 0x26:  // Up
        case 0x27:  // Right
        case 0x28:  // Down
        case 0x2C:  // Print Screen
        case 0x2D:  // Insert
        case 0x2E:  // Delete
        case 0x5B:  // left Windows key
        case 0x5C:  // right Windows key
        case 0x5D:  // Apps
        case 0x6F:  // numpad Divide
        case 0x90:  // Num Lock
        case 0xA3:  // right Ctrl
        case 0xA5:  // right Alt
            return true;
        default:
            return false;
    }
}

// Every "{" opens a token that runs to the next "}". Two cases the language gives no meaning
// are settled so that nothing the user wrote is lost and the scan always ends:
//  - a token that is not in the table (the empty token "{}" included) sends nothing, and the
//    scan goes on after its "}";
//  - a "{" with no "}" anywhere after it is typed as a plain character, and so is the rest of
//    the script: no later "{" can have a "}" after it either, so the search is not repeated
//    and the whole translation reads each byte a bounded number of times.
// "{Ctrl}a{CONTROLUP}" -> Ctrl down, A down, A up, Ctrl up; "{Enter}x" -> only x; "a{b" -> a, {, b
std::vector<KeyEvent> TranslateKeyScript(const Text& script, const KeyLayout& layout) {
    std::vector<KeyEvent> events;
    EventWriter out(layout, events);
    bool shiftHeld = false;
    bool closeAhead = true;
    size_t index = 0;
    while (index < script.size()) {
        if (closeAhead && script[index] == '{') {
            const size_t close = script.find('}', index + 1);
            if (close != Text::npos) {
                if (const KeyToken* row = FindKeyToken(script, index + 1, close - index - 1)) {
                    EmitToken(*row, shiftHeld, out);
                }
                index = close + 1;
                continue;
            }
            closeAhead = false;
        }
        char32_t codePoint = 0;
        const int length = DecodeUtf8(script, index, codePoint);
        EmitCharacter(codePoint, layout, shiftHeld, out);
        index += static_cast<size_t>(length);
    }
    return events;
}

std::vector<KeyEvent> FinalReleases(const KeyLayout& layout) {
    std::vector<KeyEvent> events;
    EventWriter out(layout, events);
    out.Release(kVkMenu);
    out.Release(kVkControl);
    out.Release(kVkShift);
    return events;
}

std::vector<KeyEvent> TranslateKeyScript(const Text& script, const LayoutKeyLookup& keyOfChar) {
    return TranslateKeyScript(script, KeyLayout{keyOfChar, nullptr});
}

bool IsKeyToken(const Text& name) {
    return FindKeyToken(name, 0, name.size()) != nullptr;
}

std::vector<Text> KeyTokenNames() {
    std::vector<Text> names;
    for (const KeyToken& row : KeyTokenTable) {
        names.push_back(row.name);
    }
    return names;
}
