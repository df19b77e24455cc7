// The X keysyms of the named keys (keys/key_script.h), as numbers: this file is plain C++
// and needs no X header. The X11 edition finds the keycode of each in the current keymap.
#pragma once

#include <cstdint>

#include "keys/key_script.h"

// The keysym a named key stands for: the tokens' keys by their X names (Enter -> Return
// 0xFF0D, PageUp -> Prior 0xFF55, PrintScreen -> Print 0xFF61), the letter keys by their
// lower-case letter (A -> a 0x61), the digits by theirs, the modifiers by their left-hand
// keys (Ctrl -> Control_L 0xFFE3, Alt -> Alt_L 0xFFE9, Shift -> Shift_L 0xFFE1), AltGr by
// ISO_Level3_Shift 0xFE03 and CapsLock by Caps_Lock 0xFFE5.
uint32_t KeysymOfNamedKey(NamedKey key);
