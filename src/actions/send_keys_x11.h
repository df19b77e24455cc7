// Typing a keystroke script on an X desktop: the keyboard's current keymap read through
// libxkbcommon, the events of the pure translation delivered with XTest, and the characters
// the keymap has no key for typed on borrowed spare keycodes.
#pragma once

#include <X11/Xlib.h>

#include <array>
#include <cstdint>
#include <unordered_map>

#include "actions/key_script.h"
#include "actions/spare_keycodes.h"
#include "text/text.h"

// The keyboard as the server has it at the moment of typing.
struct X11Keyboard {
    std::unordered_map<char32_t, CharKey> KeyOfChar;  // the characters the keymap types
    std::array<uint8_t, 256> CodeOfName{};            // by NamedKey; 0: no such key
    CoreKeyMap CoreMap;                               // for the spare keycodes
};

// Reads the core keyboard's keymap in its current group (layout): each character that a key
// types at its first level, or with Shift, gets that key, a key that is not on the keypad
// before one that is and a lower keycode first; dead keys type no character and are left out,
// so their characters go to spare keycodes. Named keys get the keycode that carries their
// keysym, in the current group first. False when the keymap cannot be read.
bool ReadX11Keyboard(X11Keyboard& keyboard);

// The lookups of the translation over `keyboard`, which must outlive the layout.
KeyLayout LayoutOfX11Keyboard(const X11Keyboard& keyboard);

// How long a borrowed keycode keeps its character after its keys went to the server: the
// applications fetch a changed keymap only when they read the key.
const uint32_t kBindingSettleMs = 50;

// Types `script` into whatever has the keyboard focus, then releases Alt, Ctrl and Shift;
// first waits (at most a second) until the user has let go of Shift, Ctrl, Alt and Super.
// Every key it pressed is up again when it returns and every borrowed keycode has its symbols
// back, also when a step fails. False when the keymap cannot be read (nothing typed).
bool TypeX11Script(const Text& script);
