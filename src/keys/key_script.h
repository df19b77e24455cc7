// Keystroke scripts: plain characters and brace tokens, translated into key events.
//
// The translation is one pure function for every desktop. The desktop supplies a KeyLayout:
// which key types a character, which key a named key (a token, a modifier) is, and the scan
// code of a key where the platform has them. The events that come back name the platform's
// own key codes, so the desktop only delivers them:
//   - Windows: key codes are virtual keys, scan codes come from MapVirtualKeyEx and the
//     extended flag from the key (see keys/virtual_keys.h, which builds such a layout from
//     VkKeyScanExW's answers); a character event goes out as its UTF-16 units.
//   - X11: key codes are X keycodes (8..255), there are no scan codes; a character event is
//     typed on a spare keycode bound to the character's keysym for the time of the event.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "text/text.h"

enum class KeyDirection : uint8_t { Press, Release };

// One event, in the order the desktop must deliver it:
//   - a key event: the key with platform key code KeyCode (never 0) goes down or up, with the
//     ScanCode and Extended flag the layout gives that key (0/false where it gives none);
//   - a character event (Character non-zero): the character is typed as itself rather than by
//     a key of the layout; KeyCode, ScanCode and Extended are 0/false. Each character gives a
//     press then a release.
struct KeyEvent {
    uint8_t KeyCode = 0;
    KeyDirection Direction = KeyDirection::Press;
    char32_t Character = 0;
    uint16_t ScanCode = 0;
    bool Extended = false;

    bool operator==(const KeyEvent& other) const {
        return KeyCode == other.KeyCode && Direction == other.Direction &&
               Character == other.Character && ScanCode == other.ScanCode &&
               Extended == other.Extended;
    }
    bool operator!=(const KeyEvent& other) const { return !(*this == other); }
};

// The keys a script names without typing a character: the keys of the tokens, the modifiers,
// and the letter and digit keys (by the letter or digit they carry on a Latin keyboard). The
// layout says which platform key each is.
enum class NamedKey : uint8_t {
    Backspace,
    Tab,
    Enter,
    Escape,
    PageUp,
    PageDown,
    End,
    Home,
    Left,
    Up,
    Right,
    Down,
    PrintScreen,
    Insert,
    Delete,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    A,  // A..Z follow each other, and so do Digit0..Digit9
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Shift,  // the left Shift
    Ctrl,   // the left Ctrl
    Alt,    // the left Alt
    AltGr,  // the key that reaches the third level (Windows: right Alt)
    CapsLock,
};

// The modifiers a character's key needs, as bits of KeyOfChar's answer. Any other bit set
// stands for a modifier the translation does not press (Windows' Kana and OEM shift states),
// so such a character is typed as a character event. Ctrl with Alt is AltGr.
const uint8_t kModifierShift = 0x01;
const uint8_t kModifierCtrl = 0x02;
const uint8_t kModifierAlt = 0x04;

// The key of a character on a layout. Code 0: the layout has no key for it.
// Dead: the key is a dead key (it waits for the next key instead of typing the character).
// Windows, German '@' (VkKeyScanExW 0x651) -> {0x51, Ctrl|Alt, false};
// X11, US 'A' -> {38, Shift, false}; a US layout's '€' -> {0, 0, false}
struct CharKey {
    uint8_t Code = 0;
    uint8_t Modifiers = 0;
    bool Dead = false;
};

// What the layout says of one platform key besides its code.
struct KeyScan {
    uint16_t ScanCode = 0;
    bool Extended = false;
};

// What the translation asks the target's keyboard layout. Each lookup must answer the same for
// the same question during one translation; none may be empty except ScanOfCode.
//   KeyOfChar: the key typing a code point (any code point, U+0000..U+10FFFF; each character
//     of a script is asked once, in order).
//   CodeOfName: the platform key code of a named key, 0 when the layout has none (the
//     events of that key are then left out).
//   ScanOfCode: the scan code and extended flag of a key code, asked at most once per key
//     code and translation; empty: scan code 0, not extended, for every key.
//   AltGrWithCtrl: how a character whose key needs Ctrl+Alt is typed. True (Windows, where
//     AltGr is Ctrl+right Alt): the Ctrl key, then the AltGr key, each left out while a token
//     holds Ctrl or Alt down. False (X11, where the level-3 key works alone): the AltGr key
//     alone, whatever the tokens hold.
struct KeyLayout {
    std::function<CharKey(char32_t)> KeyOfChar;
    std::function<uint8_t(NamedKey)> CodeOfName;
    std::function<KeyScan(uint8_t)> ScanOfCode;
    bool AltGrWithCtrl = false;
};

// The keyboard as the user left it, read by the desktop just before typing.
//   CapsLockOn: Caps Lock is on.
//   ShiftTurnsCapsLockOff: a Shift press turns Caps Lock off, and a Caps Lock press only turns
//     it on (Windows' "press the Shift key to turn off Caps Lock"); false: a Caps Lock press
//     turns it off and on.
struct KeyboardState {
    bool CapsLockOn = false;
    bool ShiftTurnsCapsLockOff = false;
};

// The most events the translation gives the desktop at once, about a hundred kilobytes of
// SendInput records: a very long script goes out in many batches, in order.
const size_t kKeyBatchLimit = 4096;

// The events that type `script` (UTF-8) on `layout` from `keyboard`, in order, given to
// `deliver` in consecutive batches of at most `batchLimit` events (0 counts as 1) plus the
// few events of the character or token that filled the batch; none is empty. Costs time
// linear in the script's length and memory bounded by the batch.
//  - A character the layout has a usable key for is typed with that key and the modifiers it
//    needs (see KeyLayout's AltGrWithCtrl for Ctrl+Alt). A modifier that a token holds down
//    ({Shift}, {Ctrl}, {Alt}) is neither pressed nor released for a character that needs it.
//    A Shift pressed for a character stays down across the characters right after it that
//    need Shift too, and comes up before any other event and at the end of each batch.
//  - A character with no key, with a dead key, or with a key that needs a modifier other
//    than Shift, Ctrl and Alt becomes a character event.
//  - While a token holds Ctrl or Alt down, an ASCII letter or digit that has no usable key is
//    typed with the letter or digit key the layout names (capitals with Shift), so that
//    shortcuts work on layouts without Latin letters.
//  - With Caps Lock on, the events are framed so that letters come out in the script's case
//    and Caps Lock is on again afterwards: before them a Caps Lock press and release, or a
//    Shift press and release where Shift turns Caps Lock off; after them a Caps Lock press and
//    release. A script with no events gets no frame.
// On a Windows US layout: "{Ctrl}a{CONTROLUP}" -> Ctrl down, A down, A up, Ctrl up;
// "É" -> the character event U+00C9 (down, up); "A" -> Shift down, A down, A up, Shift up;
// "ABc" -> Shift down, A down, A up, B down, B up, Shift up, C down, C up.
void TranslateKeyScriptInBatches(const Text& script, const KeyLayout& layout,
                                 const KeyboardState& keyboard, size_t batchLimit,
                                 const std::function<void(const std::vector<KeyEvent>&)>& deliver);

// The same events in one list.
std::vector<KeyEvent> TranslateKeyScript(const Text& script, const KeyLayout& layout,
                                         const KeyboardState& keyboard = KeyboardState{});

// The modifiers every script ends by releasing, in this order.
const NamedKey kFinalReleaseKeys[] = {NamedKey::Alt, NamedKey::Ctrl, NamedKey::Shift};

// The releases that close every script, whatever it left down: those of kFinalReleaseKeys,
// each with its scan code on `layout`, so that no modifier stays stuck for the user.
std::vector<KeyEvent> FinalReleases(const KeyLayout& layout);

// The pieces a script is read in, in order and covering it byte for byte: a run of plain
// characters up to the next '{'; a token from a '{' to the next '}' (known, or unknown: it
// sends nothing); and, from a '{' with no '}' anywhere after it, the rest of the script, typed
// as plain characters braces and all. The translation types exactly these pieces; a checker
// reads them to say where each token is.
enum class KeyScriptPieceKind : uint8_t { Characters, Token, UnknownToken, Unclosed };

struct KeyScriptPiece {
    KeyScriptPieceKind Kind = KeyScriptPieceKind::Characters;
    size_t Start = 0;   // byte offset in the script
    size_t Size = 0;    // bytes, braces included
    size_t Column = 0;  // characters of the script before it (a byte that is not UTF-8 is one)
    int Token = -1;     // Token: its place in KeyTokenNames()
};

// Where a walk over a script's pieces stands; start with a default one.
struct KeyScriptScan {
    size_t Index = 0;   // where the next piece starts
    size_t Column = 0;  // its column
};

// The next piece of `script` into `piece`; false at the end. Each byte is read a bounded
// number of times over the whole walk.
// "ab{ENTER}{x}{b" -> Characters "ab" (column 0), Token "{ENTER}" (2), UnknownToken "{x}" (9),
// Unclosed "{b" (12)
bool NextKeyScriptPiece(const Text& script, KeyScriptScan& scan, KeyScriptPiece& piece);

// True when `name` (without its braces) is a brace token the program knows, byte for byte.
// "ENTER" -> true; "Enter", "ENTER ", "" -> false
bool IsKeyToken(const Text& name);

// The names of every brace token, in a fixed order, for tools that list or suggest them.
std::vector<Text> KeyTokenNames();
