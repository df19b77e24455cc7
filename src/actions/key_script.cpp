#include "actions/key_script.h"

#include <array>

#include "text/utf8.h"

namespace {

enum class KeyTokenKind { ModifierPress, ModifierRelease, Key };

enum class ShiftEffect { None, Set, Clear };

struct KeyToken {
    const char* Name;
    KeyTokenKind Kind;
    NamedKey Key;
    ShiftEffect Shift;
};

// Every brace token the program knows, matched byte for byte and case-sensitively. The
// modifiers have a long upper-case press form and a short mixed-case one; the release has the
// long form only. The one-letter tokens send the bare letter key with no layout lookup, so
// that {Ctrl}{A} gives Ctrl+A whatever the layout or the Shift state.
const KeyToken KeyTokenTable[] = {
    {"ALTDOWN", KeyTokenKind::ModifierPress, NamedKey::Alt, ShiftEffect::None},
    {"Alt", KeyTokenKind::ModifierPress, NamedKey::Alt, ShiftEffect::None},
    {"ALTUP", KeyTokenKind::ModifierRelease, NamedKey::Alt, ShiftEffect::None},
    {"BACKSPACE", KeyTokenKind::Key, NamedKey::Backspace, ShiftEffect::None},
    {"CONTROLDOWN", KeyTokenKind::ModifierPress, NamedKey::Ctrl, ShiftEffect::None},
    {"Ctrl", KeyTokenKind::ModifierPress, NamedKey::Ctrl, ShiftEffect::None},
    {"CONTROLUP", KeyTokenKind::ModifierRelease, NamedKey::Ctrl, ShiftEffect::None},
    {"DELETE", KeyTokenKind::Key, NamedKey::Delete, ShiftEffect::None},
    {"DOWN", KeyTokenKind::Key, NamedKey::Down, ShiftEffect::None},
    {"END", KeyTokenKind::Key, NamedKey::End, ShiftEffect::None},
    {"ENTER", KeyTokenKind::Key, NamedKey::Enter, ShiftEffect::None},
    {"T", KeyTokenKind::Key, NamedKey::T, ShiftEffect::None},
    {"A", KeyTokenKind::Key, NamedKey::A, ShiftEffect::None},
    {"D", KeyTokenKind::Key, NamedKey::D, ShiftEffect::None},
    {"X", KeyTokenKind::Key, NamedKey::X, ShiftEffect::None},
    {"V", KeyTokenKind::Key, NamedKey::V, ShiftEffect::None},
    {"F1", KeyTokenKind::Key, NamedKey::F1, ShiftEffect::None},
    {"F2", KeyTokenKind::Key, NamedKey::F2, ShiftEffect::None},
    {"F3", KeyTokenKind::Key, NamedKey::F3, ShiftEffect::None},
    {"F4", KeyTokenKind::Key, NamedKey::F4, ShiftEffect::None},
    {"F5", KeyTokenKind::Key, NamedKey::F5, ShiftEffect::None},
    {"F6", KeyTokenKind::Key, NamedKey::F6, ShiftEffect::None},
    {"F7", KeyTokenKind::Key, NamedKey::F7, ShiftEffect::None},
    {"F8", KeyTokenKind::Key, NamedKey::F8, ShiftEffect::None},
    {"F9", KeyTokenKind::Key, NamedKey::F9, ShiftEffect::None},
    {"F10", KeyTokenKind::Key, NamedKey::F10, ShiftEffect::None},
    {"F11", KeyTokenKind::Key, NamedKey::F11, ShiftEffect::None},
    {"F12", KeyTokenKind::Key, NamedKey::F12, ShiftEffect::None},
    {"ESCAPE", KeyTokenKind::Key, NamedKey::Escape, ShiftEffect::None},
    {"HOME", KeyTokenKind::Key, NamedKey::Home, ShiftEffect::None},
    {"INSERT", KeyTokenKind::Key, NamedKey::Insert, ShiftEffect::None},
    {"LEFT", KeyTokenKind::Key, NamedKey::Left, ShiftEffect::None},
    {"PAGEDOWN", KeyTokenKind::Key, NamedKey::PageDown, ShiftEffect::None},
    {"PAGEUP", KeyTokenKind::Key, NamedKey::PageUp, ShiftEffect::None},
    {"PRINTSCREEN", KeyTokenKind::Key, NamedKey::PrintScreen, ShiftEffect::None},
    {"RETURN", KeyTokenKind::Key, NamedKey::Enter, ShiftEffect::None},
    {"RIGHT", KeyTokenKind::Key, NamedKey::Right, ShiftEffect::None},
    {"SHIFTDOWN", KeyTokenKind::ModifierPress, NamedKey::Shift, ShiftEffect::Set},
    {"Shift", KeyTokenKind::ModifierPress, NamedKey::Shift, ShiftEffect::Set},
    {"SHIFTUP", KeyTokenKind::ModifierRelease, NamedKey::Shift, ShiftEffect::Clear},
    {"TAB", KeyTokenKind::Key, NamedKey::Tab, ShiftEffect::None},
    {"UP", KeyTokenKind::Key, NamedKey::Up, ShiftEffect::None},
};

// The table row of the token that takes `length` bytes of `script` from byte `start`, or null:
// whole-token, case-sensitive byte comparison, without a copy of the token.
// "ENTER" -> the ENTER row; "Enter", "ENTER ", "" -> null
const KeyToken* FindKeyToken(const Text& script, size_t start, size_t length) {
    for (const KeyToken& row : KeyTokenTable) {
        if (script.compare(start, length, row.Name) == 0) {
            return &row;
        }
    }
    return nullptr;
}

// Builds the events of one translation: the layout's scan codes are asked once per key code
// and kept, so a script asks at most 256 times whatever its length.
class EventWriter {
  public:
    EventWriter(const KeyLayout& layout, std::vector<KeyEvent>& events)
        : layout_(layout), events_(events) {}

    void Press(uint8_t keyCode) { Key(keyCode, KeyDirection::Press); }
    void Release(uint8_t keyCode) { Key(keyCode, KeyDirection::Release); }
    void Press(NamedKey key) { Key(layout_.CodeOfName(key), KeyDirection::Press); }
    void Release(NamedKey key) { Key(layout_.CodeOfName(key), KeyDirection::Release); }

    // One character typed as itself, down then up.
    void Character(char32_t codePoint) {
        KeyEvent event;
        event.Character = codePoint;
        events_.push_back(event);
        event.Direction = KeyDirection::Release;
        events_.push_back(event);
    }

  private:
    void Key(uint8_t keyCode, KeyDirection direction) {
        if (keyCode == 0) {
            return;  // the layout has no such key
        }
        if (!known_[keyCode]) {
            scans_[keyCode] = layout_.ScanOfCode ? layout_.ScanOfCode(keyCode) : KeyScan{};
            known_[keyCode] = true;
        }
        KeyEvent event;
        event.KeyCode = keyCode;
        event.Direction = direction;
        event.ScanCode = scans_[keyCode].ScanCode;
        event.Extended = scans_[keyCode].Extended;
        events_.push_back(event);
    }

    const KeyLayout& layout_;
    std::vector<KeyEvent>& events_;
    std::array<KeyScan, 256> scans_{};
    std::array<bool, 256> known_{};
};

// Emits what one table row says and updates the Shift state.
void EmitToken(const KeyToken& token, bool& shiftHeld, EventWriter& out) {
    switch (token.Kind) {
        case KeyTokenKind::ModifierPress:
            out.Press(token.Key);
            break;
        case KeyTokenKind::ModifierRelease:
            out.Release(token.Key);
            break;
        case KeyTokenKind::Key:
            out.Press(token.Key);
            out.Release(token.Key);
            break;
    }
    if (token.Shift == ShiftEffect::Set) {
        shiftHeld = true;
    } else if (token.Shift == ShiftEffect::Clear) {
        shiftHeld = false;
    }
}

// Types a character the layout has a key for, with the modifiers it needs: Shift (left out
// while a Shift token holds it down already), Ctrl, Alt (Ctrl+Alt is how AltGr characters are
// reached). The modifiers go down in the order Shift, Ctrl, Alt and come up in reverse.
// Windows ")" on a US layout {0x30, Shift} -> Shift down, 0x30 down, 0x30 up, Shift up;
// "@" on a German layout {0x51, Ctrl|Alt} -> Ctrl down, Alt down, 0x51 down, 0x51 up, Alt up,
// Ctrl up
void EmitLayoutKey(const CharKey& key, bool shiftHeld, EventWriter& out) {
    const bool withShift = (key.Modifiers & kModifierShift) != 0 && !shiftHeld;
    const bool withCtrl = (key.Modifiers & kModifierCtrl) != 0;
    const bool withAlt = (key.Modifiers & kModifierAlt) != 0;

    if (withShift) {
        out.Press(NamedKey::Shift);
    }
    if (withCtrl) {
        out.Press(NamedKey::Ctrl);
    }
    if (withAlt) {
        out.Press(NamedKey::Alt);
    }
    out.Press(key.Code);
    out.Release(key.Code);
    if (withAlt) {
        out.Release(NamedKey::Alt);
    }
    if (withCtrl) {
        out.Release(NamedKey::Ctrl);
    }
    if (withShift) {
        out.Release(NamedKey::Shift);
    }
}

// Types one code point: with its key when the layout has one, else as a character event.
// U+00E9 with no key -> the character event E9, down then up; U+0000 with no key -> nothing
void EmitCharacter(char32_t codePoint, const KeyLayout& layout, bool shiftHeld, EventWriter& out) {
    const CharKey key = layout.KeyOfChar(codePoint);
    if (key.Code == 0) {
        if (codePoint != 0) {  // a zero byte types nothing: no character stands for it
            out.Character(codePoint);
        }
    } else {
        EmitLayoutKey(key, shiftHeld, out);
    }
}

}  // namespace

// Every "{" opens a token that runs to the next "}". Besides the tokens of the table:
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
    out.Release(NamedKey::Alt);
    out.Release(NamedKey::Ctrl);
    out.Release(NamedKey::Shift);
    return events;
}

bool IsKeyToken(const Text& name) {
    return FindKeyToken(name, 0, name.size()) != nullptr;
}

std::vector<Text> KeyTokenNames() {
    std::vector<Text> names;
    for (const KeyToken& row : KeyTokenTable) {
        names.push_back(row.Name);
    }
    return names;
}
