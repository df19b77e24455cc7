// Key events in words, for people reading what a script becomes.
#pragma once

#include <cstdint>
#include <vector>

#include "keys/key_script.h"
#include "text/text.h"

// The key's name as a keyboard shows it. 0x10 -> "Shift"; 0x41 -> "A"; 0x70 -> "F1";
// 0x0D -> "Enter"; 0xBA -> "OEM_1 (0xBA)"; 0xFF -> "no key (0xFF)"
Text KeyName(uint8_t keyCode);

// One event on one line, without the line end: the key, its direction and its scan code
// (with the E0 prefix of an extended key), or the character sent as Unicode input.
// {0x10, Press, scan 0x2A} -> "Shift down [scan 0x2A]"; {0x25, Release, scan 0x4B, extended}
// -> "Left up [scan 0xE0 0x4B]"; {Character 0x20AC, Press} -> "U+20AC down [Unicode]"
Text KeyEventText(const KeyEvent& event);

// The layout a script's tokens are followed over: Windows' virtual keys (VirtualKeyLayout)
// with no key for any character, so that the events of a script are those of its tokens and
// its characters are character events.
const KeyLayout& TokenLayout();

// The events of the token number `token` (in KeyTokenNames' order) alone, over TokenLayout.
// "Ctrl" -> Ctrl down; "ENTER" -> Enter down, Enter up
const std::vector<KeyEvent>& TokenEvents(int token);

// A short picture of a key typed in a script: 0x0D -> "⏎", 0x09 -> "⇥", 0x74 -> "⟨F5⟩"
Text KeySymbol(uint8_t keyCode);
