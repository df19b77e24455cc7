// Keystroke scripts: plain characters and brace tokens, translated into key events.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "text/text.h"

enum class KeyDirection { Press, Release };

// One key going down or up. A key event names a virtual key (KeyCode) with the scan code the
// layout gives it and whether the key carries the E0 prefix (Extended). A Unicode event
// (Unicode non-zero) is one UTF-16 unit sent as a character rather than a key: its KeyCode,
// ScanCode and Extended stay 0/false.
struct KeyEvent {
    uint8_t KeyCode = 0;
    KeyDirection Direction = KeyDirection::Press;
    char16_t Unicode = 0;
    uint16_t ScanCode = 0;
    bool Extended = false;

    bool operator==(const KeyEvent& other) const {
        return KeyCode == other.KeyCode && Direction == other.Direction &&
               Unicode == other.Unicode && ScanCode == other.ScanCode && Extended == other.Extended;
    }
    bool operator!=(const KeyEvent& other) const { return !(*this == other); }
};

// The key that types a code point on a keyboard layout, in VkKeyScanExW's format: the low
// byte is the virtual-key code, the high byte the shift state (bit 0 Shift, bit 1 Ctrl,
// bit 2 Alt); -1 when the layout has no key for the character.
using LayoutKeyLookup = std::function<short(char32_t)>;

// What the translation asks a keyboard layout: the key of a character (above) and the scan
// code of a virtual key (MapVirtualKeyEx's MAPVK_VK_TO_VSC answer, without the E0 prefix).
// A missing scanOfKey counts as scan code 0 for every key.
struct KeyLayout {
    LayoutKeyLookup keyOfChar;
    std::function<uint16_t(uint8_t)> scanOfKey;
};

// True for the virtual keys whose scan code has the E0 prefix on every layout: the arrows,
// Home, End, Page Up/Down, Insert, Delete, Print Screen, right Ctrl and right Alt, Num Lock,
// the numpad's Divide, the Windows keys and the Apps key.
// 0x25 (Left) -> true; 0x11 (Ctrl, the left one as sent) -> false; 0x41 (A) -> false
bool IsExtendedKey(uint8_t keyCode);

// The events that type `script` (UTF-8) on `layout`, in order. Each character is a whole code
// point: one the layout has a key for is typed with that key and the modifiers its shift
// state names; one it has no key for (or beyond U+FFFF) is sent as its UTF-16 units, each
// down then up. Costs time linear in the script's length.
std::vector<KeyEvent> TranslateKeyScript(const Text& script, const KeyLayout& layout);

// The releases that close every script, whatever it left down: Alt, Ctrl, then Shift, each
// with its scan code on `layout`, so that no modifier stays stuck for the user.
std::vector<KeyEvent> FinalReleases(const KeyLayout& layout);

// The same over a layout known only by its character lookup: every scan code is 0.
std::vector<KeyEvent> TranslateKeyScript(const Text& script, const LayoutKeyLookup& keyOfChar);

// True when `name` (without its braces) is a brace token the script language knows, byte for
// byte.  "ENTER" -> true; "Enter", "ENTER ", "" -> false
bool IsKeyToken(const Text& name);

// The names of every brace token, in a fixed order, for tools that list or suggest them.
std::vector<Text> KeyTokenNames();
