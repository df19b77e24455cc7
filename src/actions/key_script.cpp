#include "actions/key_script.h"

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

// The table row of `token`, or null: whole-token, case-sensitive byte comparison.
// "ENTER" -> the ENTER row; "Enter", "ENTER ", "" -> null
const KeyToken* FindKeyToken(const Text& token) {
    for (const KeyToken& row : KeyTokenTable) {
        if (token == row.name) {
            return &row;
        }
    }
    return nullptr;
}

void Press(std::vector<KeyEvent>& events, uint8_t keyCode) {
    events.push_back({keyCode, KeyDirection::Press});
}

void Release(std::vector<KeyEvent>& events, uint8_t keyCode) {
    events.push_back({keyCode, KeyDirection::Release});
}

// Emits what one table row says and updates the Shift state.
void EmitToken(const KeyToken& token, bool& shiftHeld, std::vector<KeyEvent>& events) {
    switch (token.kind) {
        case KeyTokenKind::ModifierPress:
            Press(events, token.keyCode);
            break;
        case KeyTokenKind::ModifierRelease:
            Release(events, token.keyCode);
            break;
        case KeyTokenKind::Key:
            Press(events, token.keyCode);
            Release(events, token.keyCode);
            break;
    }
    if (token.shift == ShiftEffect::Set) {
        shiftHeld = true;
    } else if (token.shift == ShiftEffect::Clear) {
        shiftHeld = false;
    }
}

// Types one character with the key and the modifiers its layout result asks for: bit 0 of the
// shift state is Shift (left out while a Shift token holds it down already), bit 1 Ctrl, bit 2
// Alt (Ctrl+Alt is how AltGr characters are reached). The modifiers go down in the order
// Shift, Ctrl, Alt and come up in reverse; a character the layout cannot type (-1) is sent as
// the bare key 0xFF.
// 0x130 (")" on a US layout) -> Shift down, 0x30 down, 0x30 up, Shift up;
// 0x651 ("@" on a German layout) -> Ctrl down, Alt down, 0x51 down, 0x51 up, Alt up, Ctrl up
void EmitCharacter(short layoutKey, bool shiftHeld, std::vector<KeyEvent>& events) {
    const uint8_t keyCode = static_cast<uint8_t>(layoutKey & 0xFF);
    const int shiftState = layoutKey == -1 ? 0 : (layoutKey >> 8) & 0xFF;
    const bool withShift = (shiftState & 1) != 0 && !shiftHeld;
    const bool withCtrl = (shiftState & 2) != 0;
    const bool withAlt = (shiftState & 4) != 0;

    if (withShift) {
        Press(events, kVkShift);
    }
    if (withCtrl) {
        Press(events, kVkControl);
    }
    if (withAlt) {
        Press(events, kVkMenu);
    }
    Press(events, keyCode);
    Release(events, keyCode);
    if (withAlt) {
        Release(events, kVkMenu);
    }
    if (withCtrl) {
        Release(events, kVkControl);
    }
    if (withShift) {
        Release(events, kVkShift);
    }
}

}  // namespace

// Every "{" opens a token that runs to the next "}". Two cases the language gives no meaning
// are settled so that nothing the user wrote is lost and the scan always ends:
//  - a token that is not in the table (the empty token "{}" included) sends nothing, and the
//    scan goes on after its "}";
//  - a "{" with no "}" anywhere after it is typed as a plain character, and so is the rest of
//    the script (no later "{" can have a "}" after it either).
// "{Ctrl}a{CONTROLUP}" -> Ctrl down, A down, A up, Ctrl up; "{Enter}x" -> only x; "a{b" -> a, {, b
std::vector<KeyEvent> TranslateKeyScript(const Text& script,
                                         const LayoutKeyLookup& layoutKeyOfChar) {
    std::vector<KeyEvent> events;
    bool shiftHeld = false;
    int position = 1;
    const int length = TextLength(script);
    while (position <= length) {
        const Text byte = TextMid(script, position, 1);
        const int close = byte == "{" ? TextFind(script, "}", position + 1) : 0;
        if (close != 0) {
            const Text token = TextMid(script, position + 1, close - position - 1);
            if (const KeyToken* row = FindKeyToken(token)) {
                EmitToken(*row, shiftHeld, events);
            }
            position = close + 1;
        } else {
            EmitCharacter(layoutKeyOfChar(TextFirstCode(byte)), shiftHeld, events);
            ++position;
        }
    }
    return events;
}
