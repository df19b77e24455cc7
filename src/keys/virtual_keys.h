// Windows' keys in plain C++: the virtual keys of the named keys, the keys with the E0 prefix,
// and a KeyLayout made of lookups in Windows' own formats. The Win32 edge and popcheck's
// built-in layouts build their layouts here, so both give the same events.
#pragma once

#include <cstdint>
#include <functional>

#include "keys/key_script.h"

// The virtual key of a named key: Enter -> 0x0D (VK_RETURN); Ctrl -> 0x11 (VK_CONTROL, sent as
// the left Ctrl); AltGr -> 0xA5 (VK_RMENU); A -> 0x41; Digit0 -> 0x30; CapsLock -> 0x14.
uint8_t VirtualKeyOfName(NamedKey key);

// True for the virtual keys whose scan code has the E0 prefix on every layout: the arrows,
// Home, End, Page Up/Down, Insert, Delete, Print Screen, right Ctrl and right Alt, Num Lock,
// the numpad's Divide, the Windows keys and the Apps key.
// 0x25 (Left) -> true; 0x11 (Ctrl, the left one as sent) -> false; 0x41 (A) -> false
bool IsExtendedKey(uint8_t keyCode);

// A layout's answers in Windows' formats.
//   KeyScan: VkKeyScanExW's answer for a code point (low byte the virtual key, high byte the
//     shift state: bit 0 Shift, bit 1 Ctrl, bit 2 Alt, higher bits Kana and the OEM states),
//     -1 when the layout has no key for it.
//   ScanCode: MapVirtualKeyExW's MAPVK_VK_TO_VSC answer for a virtual key, without the E0
//     prefix; empty: 0 for every key.
//   CharOfKey: MapVirtualKeyExW's MAPVK_VK_TO_CHAR answer for a virtual key: the character
//     it types unshifted, with the top bit set when the key is a dead key; empty: no dead keys.
struct VirtualKeyLookups {
    std::function<short(char32_t)> KeyScan;
    std::function<uint16_t(uint8_t)> ScanCode;
    std::function<uint32_t(uint8_t)> CharOfKey;
};

// The character key of a VkKeyScanExW answer: -1 -> no key; 0x651 -> {0x51, Ctrl|Alt}.
CharKey CharKeyOfKeyScan(short answer);

// The KeyLayout the translation asks, over `lookups`: named keys are VirtualKeyOfName's, the
// extended flag IsExtendedKey's, AltGr is Ctrl with right Alt. A character is on a dead key
// when CharOfKey's answer for its virtual key has the top bit set: every character of that
// key counts as dead then, whatever its shift state (so a few are typed as characters that a
// key would have typed as well). CharOfKey is asked at most once per virtual key; Print Screen's
// scan code is 0x37 (with the E0 prefix), not the SysRq code 0x54 that the layout lists first.
KeyLayout VirtualKeyLayout(const VirtualKeyLookups& lookups);
