#include "keys/key_script.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "text/letter_case.h"
#include "text/utf8.h"

namespace {

enum class KeyTokenKind { ModifierPress, ModifierRelease, Key };

struct KeyToken {
    const char* Name;
    KeyTokenKind Kind;
    NamedKey Key;
};

// Every brace token the program knows, matched byte for byte and case-sensitively. The
// modifiers have a long upper-case press form and a short mixed-case one; the release has the
// long form only. The one-letter tokens send the bare letter key with no layout lookup, so
// that {Ctrl}{A} gives Ctrl+A whatever the layout or the Shift state.
const KeyToken KeyTokenTable[] = {
    {"ALTDOWN", KeyTokenKind::ModifierPress, NamedKey::Alt},
    {"Alt", KeyTokenKind::ModifierPress, NamedKey::Alt},
    {"ALTUP", KeyTokenKind::ModifierRelease, NamedKey::Alt},
    {"BACKSPACE", KeyTokenKind::Key, NamedKey::Backspace},
    {"CONTROLDOWN", KeyTokenKind::ModifierPress, NamedKey::Ctrl},
    {"Ctrl", KeyTokenKind::ModifierPress, NamedKey::Ctrl},
    {"CONTROLUP", KeyTokenKind::ModifierRelease, NamedKey::Ctrl},
    {"DELETE", KeyTokenKind::Key, NamedKey::Delete},
    {"DOWN", KeyTokenKind::Key, NamedKey::Down},
    {"END", KeyTokenKind::Key, NamedKey::End},
    {"ENTER", KeyTokenKind::Key, NamedKey::Enter},
    {"T", KeyTokenKind::Key, NamedKey::T},
    {"A", KeyTokenKind::Key, NamedKey::A},
    {"D", KeyTokenKind::Key, NamedKey::D},
    {"X", KeyTokenKind::Key, NamedKey::X},
    {"V", KeyTokenKind::Key, NamedKey::V},
    {"F1", KeyTokenKind::Key, NamedKey::F1},
    {"F2", KeyTokenKind::Key, NamedKey::F2},
    {"F3", KeyTokenKind::Key, NamedKey::F3},
    {"F4", KeyTokenKind::Key, NamedKey::F4},
    {"F5", KeyTokenKind::Key, NamedKey::F5},
    {"F6", KeyTokenKind::Key, NamedKey::F6},
    {"F7", KeyTokenKind::Key, NamedKey::F7},
    {"F8", KeyTokenKind::Key, NamedKey::F8},
    {"F9", KeyTokenKind::Key, NamedKey::F9},
    {"F10", KeyTokenKind::Key, NamedKey::F10},
    {"F11", KeyTokenKind::Key, NamedKey::F11},
    {"F12", KeyTokenKind::Key, NamedKey::F12},
    {"ESCAPE", KeyTokenKind::Key, NamedKey::Escape},
    {"HOME", KeyTokenKind::Key, NamedKey::Home},
    {"INSERT", KeyTokenKind::Key, NamedKey::Insert},
    {"LEFT", KeyTokenKind::Key, NamedKey::Left},
    {"PAGEDOWN", KeyTokenKind::Key, NamedKey::PageDown},
    {"PAGEUP", KeyTokenKind::Key, NamedKey::PageUp},
    {"PRINTSCREEN", KeyTokenKind::Key, NamedKey::PrintScreen},
    {"RETURN", KeyTokenKind::Key, NamedKey::Enter},
    {"RIGHT", KeyTokenKind::Key, NamedKey::Right},
    {"SHIFTDOWN", KeyTokenKind::ModifierPress, NamedKey::Shift},
    {"Shift", KeyTokenKind::ModifierPress, NamedKey::Shift},
    {"SHIFTUP", KeyTokenKind::ModifierRelease, NamedKey::Shift},
    {"TAB", KeyTokenKind::Key, NamedKey::Tab},
    {"UP", KeyTokenKind::Key, NamedKey::Up},
};

// The length of the longest token name: no longer text between braces can be a token.
size_t LongestTokenName() {
    static const size_t longest = [] {
        size_t most = 0;
        for (const KeyToken& row : KeyTokenTable) {
            most = std::max(most, std::strlen(row.Name));
        }
        return most;
    }();
    return longest;
}

// The table row of the token that takes `length` bytes of `script` from byte `start`, or null:
// whole-token, case-sensitive byte comparison, without a copy of the token. The first byte
// and the length are compared before the rest, so that text that is no token costs little.
// "ENTER" -> the ENTER row; "Enter", "ENTER ", "" -> null
const KeyToken* FindKeyToken(const Text& script, size_t start, size_t length) {
    if (length == 0 || length > LongestTokenName()) {
        return nullptr;
    }
    for (const KeyToken& row : KeyTokenTable) {
        if (row.Name[0] == script[start] && script.compare(start, length, row.Name) == 0) {
            return &row;
        }
    }
    return nullptr;
}

// The number of characters in bytes [begin, end) of `text`, as DecodeUtf8 reads them.
size_t CharCount(const Text& text, size_t begin, size_t end) {
    size_t count = 0;
    while (begin < end) {
        char32_t codePoint = 0;
        begin += static_cast<size_t>(DecodeUtf8(text, begin, codePoint));
        ++count;
    }
    return count;
}

// Builds the events of one translation and hands them on in batches. The layout's scan codes
// are asked once per key code and kept, so a script asks at most 256 times whatever its
// length. With Caps Lock on, the first event is preceded by the keys that turn Caps Lock off
// and Finish turns it on again after the last.
class EventWriter {
  public:
    using Deliver = std::function<void(const std::vector<KeyEvent>&)>;

    EventWriter(const KeyLayout& layout, const KeyboardState& keyboard, size_t batchLimit,
                const Deliver& deliver)
        : layout_(layout),
          keyboard_(keyboard),
          batchLimit_(batchLimit == 0 ? 1 : batchLimit),
          deliver_(deliver) {
        events_.reserve(batchLimit_ < kKeyBatchLimit ? batchLimit_ + 16 : kKeyBatchLimit + 16);
    }

    void Press(NamedKey key) {
        LetShiftUp();
        Key(layout_.CodeOfName(key), KeyDirection::Press);
    }
    void Release(NamedKey key) {
        LetShiftUp();
        Key(layout_.CodeOfName(key), KeyDirection::Release);
    }

    // The key of a character, with the modifier keys it needs around it: `shift` says whether
    // it needs a Shift of its own, `others` (of `count`) are the rest, in the order they go
    // down. That Shift stays down after the character, so that a run of capitals costs one
    // press and one release of Shift; the next event that is not such a character lets it up
    // first, so every other key, token and character event sees Shift as it always did.
    void CharacterKey(uint8_t keyCode, bool shift, const NamedKey* others, int count) {
        if (shift && !shiftDown_) {
            Key(layout_.CodeOfName(NamedKey::Shift), KeyDirection::Press);
            shiftDown_ = true;
        } else if (!shift) {
            LetShiftUp();
        }
        for (int i = 0; i < count; ++i) {
            Key(layout_.CodeOfName(others[i]), KeyDirection::Press);
        }
        Key(keyCode, KeyDirection::Press);
        Key(keyCode, KeyDirection::Release);
        for (int i = count; i > 0; --i) {
            Key(layout_.CodeOfName(others[i - 1]), KeyDirection::Release);
        }
    }

    // A named key, down then up. A letter or digit key that the layout does not have (an X
    // keymap of Cyrillic letters alone) goes out as its Latin character instead, so that the
    // desktop types it on a key of its own and an application sees Ctrl+A as Ctrl+A.
    void TapKey(NamedKey key) {
        const int index = static_cast<int>(key);
        const int a = static_cast<int>(NamedKey::A);
        const int digit0 = static_cast<int>(NamedKey::Digit0);
        if (layout_.CodeOfName(key) == 0 && index >= a && index <= digit0 + 9) {
            Character(index < digit0 ? U'a' + static_cast<char32_t>(index - a)
                                     : U'0' + static_cast<char32_t>(index - digit0));
            return;
        }
        Press(key);
        Release(key);
    }

    // One character typed as itself, down then up.
    void Character(char32_t codePoint) {
        LetShiftUp();
        Begin();
        KeyEvent event;
        event.Character = codePoint;
        events_.push_back(event);
        event.Direction = KeyDirection::Release;
        events_.push_back(event);
    }

    // Ends one character or token: a full batch goes to the desktop here, so that the keys of
    // one character stay in one batch. No batch ends with a character's Shift down: keys the
    // user presses between two batches get no Shift of ours.
    void EndPiece() {
        if (events_.size() >= batchLimit_) {
            LetShiftUp();
            Flush();
        }
    }

    // Closes the Caps Lock frame and hands on what is left.
    void Finish() {
        LetShiftUp();
        if (begun_ && keyboard_.CapsLockOn) {
            Tap(NamedKey::CapsLock);
        }
        Flush();
    }

  private:
    // Opens the Caps Lock frame before the first event. Where Shift turns Caps Lock off, a
    // Caps Lock press would leave it on, so Shift is tapped instead; the frame closes with
    // Caps Lock either way, which turns it on under both settings.
    void Begin() {
        if (!begun_) {
            begun_ = true;
            if (keyboard_.CapsLockOn) {
                Tap(keyboard_.ShiftTurnsCapsLockOff ? NamedKey::Shift : NamedKey::CapsLock);
            }
        }
    }

    // Lets up the Shift that CharacterKey left down, if it is down.
    void LetShiftUp() {
        if (shiftDown_) {
            shiftDown_ = false;
            Key(layout_.CodeOfName(NamedKey::Shift), KeyDirection::Release);
        }
    }

    // A press and release of `key`, outside the script's own events.
    void Tap(NamedKey key) {
        const uint8_t code = layout_.CodeOfName(key);
        Push(code, KeyDirection::Press);
        Push(code, KeyDirection::Release);
    }

    void Key(uint8_t keyCode, KeyDirection direction) {
        if (keyCode == 0) {
            return;  // the layout has no such key
        }
        Begin();
        Push(keyCode, direction);
    }

    void Push(uint8_t keyCode, KeyDirection direction) {
        if (keyCode == 0) {
            return;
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

    void Flush() {
        if (!events_.empty()) {
            deliver_(events_);
            events_.clear();
        }
    }

    const KeyLayout& layout_;
    const KeyboardState keyboard_;
    const size_t batchLimit_;
    const Deliver& deliver_;
    bool begun_ = false;
    bool shiftDown_ = false;  // CharacterKey's Shift is down
    std::vector<KeyEvent> events_;
    std::array<KeyScan, 256> scans_{};
    std::array<bool, 256> known_{};
};

// The modifiers that tokens hold down at a point of the script.
struct HeldModifiers {
    bool Shift = false;
    bool Ctrl = false;
    bool Alt = false;
};

// Emits what one table row says and updates what the tokens hold.
void EmitToken(const KeyToken& token, HeldModifiers& held, EventWriter& out) {
    switch (token.Kind) {
        case KeyTokenKind::ModifierPress:
        case KeyTokenKind::ModifierRelease: {
            const bool press = token.Kind == KeyTokenKind::ModifierPress;
            if (press) {
                out.Press(token.Key);
            } else {
                out.Release(token.Key);
            }
            bool& flag = token.Key == NamedKey::Shift  ? held.Shift
                         : token.Key == NamedKey::Ctrl ? held.Ctrl
                                                       : held.Alt;
            flag = press;
            break;
        }
        case KeyTokenKind::Key:
            out.TapKey(token.Key);
            break;
    }
}

// The modifier keys that type a character whose key needs `modifiers`, in the order they go
// down, leaving out what the tokens hold. Ctrl+Alt is AltGr: with AltGrWithCtrl the Ctrl key
// and the AltGr key (each left out while a token holds Ctrl, Alt), else the AltGr key alone.
// {Shift} -> Shift; {Ctrl|Alt}, Windows -> Ctrl, AltGr; the same with {Ctrl} held -> AltGr;
// {Shift|Ctrl|Alt} on X11 -> Shift, AltGr
int ModifierKeysOf(uint8_t modifiers, const HeldModifiers& held, bool altGrWithCtrl,
                   NamedKey (&keys)[3]) {
    int count = 0;
    const bool ctrl = (modifiers & kModifierCtrl) != 0;
    const bool alt = (modifiers & kModifierAlt) != 0;
    if ((modifiers & kModifierShift) != 0 && !held.Shift) {
        keys[count++] = NamedKey::Shift;
    }
    if (ctrl && alt && !altGrWithCtrl) {
        keys[count++] = NamedKey::AltGr;
        return count;
    }
    if (ctrl && !held.Ctrl) {
        keys[count++] = NamedKey::Ctrl;
    }
    if (alt && !held.Alt) {
        keys[count++] = ctrl ? NamedKey::AltGr : NamedKey::Alt;
    }
    return count;
}

// Types a key with the modifiers it needs: they go down before it and come up after it, in
// reverse, but for a Shift of its own, which stays down while the characters after it need it
// too (EventWriter::CharacterKey). Windows "@" on a German layout {0x51, Ctrl|Alt} -> Ctrl
// down, right Alt down, 0x51 down, 0x51 up, right Alt up, Ctrl up; ")" on a US layout {0x30,
// Shift} -> Shift down, 0x30 down, 0x30 up, and "()" -> Shift down, 0x39 down, 0x39 up, 0x30
// down, 0x30 up (Shift comes up before whatever follows)
void EmitKeyWithModifiers(uint8_t keyCode, uint8_t modifiers, const HeldModifiers& held,
                          bool altGrWithCtrl, EventWriter& out) {
    NamedKey keys[3] = {};
    const int count = ModifierKeysOf(modifiers, held, altGrWithCtrl, keys);
    const bool shift = count > 0 && keys[0] == NamedKey::Shift;
    out.CharacterKey(keyCode, shift, shift ? keys + 1 : keys, shift ? count - 1 : count);
}

// The letter or digit key of an ASCII letter or digit, with Shift for a capital; false for
// any other code point.  'c' -> C, no Shift; 'C' -> C with Shift; '7' -> Digit7; 'é' -> false
bool ShortcutKeyOf(char32_t codePoint, NamedKey& key, uint8_t& modifiers) {
    modifiers = 0;
    if (codePoint >= 'a' && codePoint <= 'z') {
        key = static_cast<NamedKey>(static_cast<int>(NamedKey::A) + (codePoint - 'a'));
    } else if (codePoint >= 'A' && codePoint <= 'Z') {
        key = static_cast<NamedKey>(static_cast<int>(NamedKey::A) + (codePoint - 'A'));
        modifiers = kModifierShift;
    } else if (codePoint >= '0' && codePoint <= '9') {
        key = static_cast<NamedKey>(static_cast<int>(NamedKey::Digit0) + (codePoint - '0'));
    } else {
        return false;
    }
    return true;
}

// Types one code point: with its key when the layout has a usable one; while a token holds
// Ctrl or Alt, an ASCII letter or digit without one with the layout's letter or digit key;
// else as a character event.
// Windows, Cyrillic layout: "c" with {Ctrl} held -> C down, C up; "c" alone -> U+0063 down, up;
// "c" with {Shift} held -> U+0043; U+00E9 with no key -> the character event E9; U+0000 with no
// key -> nothing
void EmitCharacter(char32_t codePoint, const KeyLayout& layout, const HeldModifiers& held,
                   EventWriter& out) {
    const CharKey key = layout.KeyOfChar(codePoint);
    const uint8_t known = kModifierShift | kModifierCtrl | kModifierAlt;
    if (key.Code != 0 && !key.Dead && (key.Modifiers & ~known) == 0) {
        EmitKeyWithModifiers(key.Code, key.Modifiers, held, layout.AltGrWithCtrl, out);
        return;
    }
    NamedKey shortcut = NamedKey::A;
    uint8_t modifiers = 0;
    if ((held.Ctrl || held.Alt) && ShortcutKeyOf(codePoint, shortcut, modifiers)) {
        const uint8_t code = layout.CodeOfName(shortcut);
        if (code != 0) {
            EmitKeyWithModifiers(code, modifiers, held, layout.AltGrWithCtrl, out);
            return;
        }
    }
    // A character event carries no modifiers: while a token holds Shift, a letter is sent as
    // its capital, as its key would type it.
    if (codePoint != 0) {  // a zero byte types nothing: no character stands for it
        out.Character(held.Shift ? CapitalOf(codePoint) : codePoint);
    }
}

}  // namespace

// The script's pieces (NextKeyScriptPiece) in order. Every "{" opens a token that runs to the
// next "}". Besides the tokens of the table:
//  - a token that is not in the table (the empty token "{}" included) sends nothing, and the
//    scan goes on after its "}";
//  - a "{" with no "}" anywhere after it is typed as a plain character, and so is the rest of
//    the script: no later "{" can have a "}" after it either, so the search is not repeated
//    and the whole translation reads each byte a bounded number of times.
// "{Ctrl}a{CONTROLUP}" -> Ctrl down, A down, A up, Ctrl up; "{Enter}x" -> only x; "a{b" -> a, {, b
void TranslateKeyScriptInBatches(const Text& script, const KeyLayout& layout,
                                 const KeyboardState& keyboard, size_t batchLimit,
                                 const std::function<void(const std::vector<KeyEvent>&)>& deliver) {
    EventWriter out(layout, keyboard, batchLimit, deliver);
    HeldModifiers held;
    KeyScriptScan scan;
    KeyScriptPiece piece;
    while (NextKeyScriptPiece(script, scan, piece)) {
        if (piece.Kind == KeyScriptPieceKind::Token) {
            EmitToken(KeyTokenTable[piece.Token], held, out);
            out.EndPiece();
            continue;
        }
        if (piece.Kind == KeyScriptPieceKind::UnknownToken) {
            out.EndPiece();
            continue;
        }
        const size_t end = piece.Start + piece.Size;
        for (size_t index = piece.Start; index < end;) {
            char32_t codePoint = 0;
            const int length = DecodeUtf8(script, index, codePoint);
            EmitCharacter(codePoint, layout, held, out);
            index += static_cast<size_t>(length);
            out.EndPiece();
        }
    }
    out.Finish();
}

std::vector<KeyEvent> TranslateKeyScript(const Text& script, const KeyLayout& layout,
                                         const KeyboardState& keyboard) {
    std::vector<KeyEvent> events;
    TranslateKeyScriptInBatches(script, layout, keyboard, kKeyBatchLimit,
                                [&events](const std::vector<KeyEvent>& batch) {
                                    events.insert(events.end(), batch.begin(), batch.end());
                                });
    return events;
}

// A '{' with no '}' after it makes the rest of the script one Unclosed piece, so no later
// '{' is looked at: none could have a '}' after it either.
bool NextKeyScriptPiece(const Text& script, KeyScriptScan& scan, KeyScriptPiece& piece) {
    const size_t start = scan.Index;
    if (start >= script.size()) {
        return false;
    }
    piece = KeyScriptPiece();
    piece.Start = start;
    piece.Column = scan.Column;
    size_t end = script.size();
    if (script[start] == '{') {
        const size_t close = script.find('}', start + 1);
        if (close != Text::npos) {
            const KeyToken* row = FindKeyToken(script, start + 1, close - start - 1);
            piece.Kind =
                row != nullptr ? KeyScriptPieceKind::Token : KeyScriptPieceKind::UnknownToken;
            piece.Token = row != nullptr ? static_cast<int>(row - KeyTokenTable) : -1;
            end = close + 1;
        } else {
            piece.Kind = KeyScriptPieceKind::Unclosed;
        }
    } else {
        const size_t brace = script.find('{', start);
        end = brace == Text::npos ? script.size() : brace;
    }
    piece.Size = end - start;
    scan.Index = end;
    scan.Column += CharCount(script, start, end);
    return true;
}

std::vector<KeyEvent> FinalReleases(const KeyLayout& layout) {
    std::vector<KeyEvent> events;
    const EventWriter::Deliver collect = [&events](const std::vector<KeyEvent>& batch) {
        events.insert(events.end(), batch.begin(), batch.end());
    };
    EventWriter out(layout, KeyboardState{}, kKeyBatchLimit, collect);
    for (const NamedKey key : kFinalReleaseKeys) {
        out.Release(key);
    }
    out.Finish();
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
