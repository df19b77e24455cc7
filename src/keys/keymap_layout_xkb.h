// The keys of an X keymap as the keystroke translation asks for them (keys/key_script.h):
// which key and level type a character, which keycode each named key is. Reads a libxkbcommon
// keymap only, so it works the same over the server's keymap and over one compiled from
// layout names.
#pragma once

#include <xkbcommon/xkbcommon.h>

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "keys/key_script.h"
#include "keys/spare_keycodes.h"

// The keyboard as the server has it at the moment of typing.
struct X11Keyboard {
    std::unordered_map<char32_t, CharKey> KeyOfChar;  // the characters the keymap types
    std::array<uint8_t, 256> CodeOfName{};            // by NamedKey; 0: no such key
    CoreKeyMap CoreMap;                               // for the spare keycodes
};

// The keycode whose level-1 keysym in `group` is `keysym`, else the one with it at the lowest
// level of `group`, else at the lowest level of any other group; the lower keycode among
// equals; 0 when no key has it.  de: ISO_Level3_Shift -> 92 (<LVL3>, before 108 <RALT>);
// us,ru in group 1: 'c' -> 54 (group 0's letter); ru alone: 'c' -> 0
uint8_t KeycodeOfKeysym(xkb_keymap* keymap, xkb_layout_index_t group, xkb_keysym_t keysym);

// The keycodes of the keys a user may still hold from the shortcut that started the program,
// for one of kHeldModifierKeys (keys/key_delivery.h): every keycode that carries one of the
// modifier's keysyms in any group at any level, so that a modifier on several keys is found
// on each (AltGr on <LVL3> and <RALT>, Ctrl on Caps Lock with ctrl:nocaps). Alt takes in Meta
// and AltGr (ISO_Level3_Shift); the two Windows keys are Super_L and Super_R.
// de, Alt (0x12) -> 64, 92, 108 among others; us with ctrl:nocaps, Ctrl (0x11) -> 37, 66, 105
std::vector<uint8_t> KeycodesOfHeldModifier(xkb_keymap* keymap, uint8_t heldKey);

// Reads the keys of `keymap` in `group` (CoreMap is left as it is):
//  - each character gets the key that types it with the fewest modifiers: its first level,
//    then Shift, then the level-3 key (AltGr: ISO_Level3_Shift, reported as Ctrl+Alt), then
//    Shift with it; a key off the keypad before one on it, the lower keycode among equals;
//  - a dead key (dead_circumflex, ...) types no character of its own, so it gives none: its
//    characters, unless another key types them, become character events;
//  - each named key gets the keycode of its keysym (KeycodeOfKeysym): AltGr the keycode that
//    carries ISO_Level3_Shift, a letter key the keycode of the Latin letter in any group.
// de: '@' -> {24 (q), Ctrl|Alt}; 'A' -> {38, Shift}; '^' (a dead key only) -> none
void ReadKeysOfKeymap(xkb_keymap* keymap, xkb_layout_index_t group, X11Keyboard& keyboard);

// The keysyms of `keymap` as CoreKeyMap lays them out, as the X server holds them (XkbGetMap's
// keysyms): each keycode's groups in turn, each as wide as the key's widest group, NoSymbol
// after a key's last keysym. Read from a keymap that libxkbcommon has read from the server,
// it spares a second read of the same keysyms.
// us: 38 -> a, A; us,ru: 38 -> a, A, Cyrillic ef, EF; a keycode no key uses -> all NoSymbol
void ReadCoreMapOfKeymap(xkb_keymap* keymap, CoreKeyMap& map);

// The lookups of the translation over `keyboard`, which must outlive the layout. The AltGr key
// works alone on X (AltGrWithCtrl false): a level-3 character is that key and its own key.
KeyLayout LayoutOfX11Keyboard(const X11Keyboard& keyboard);
