// What Quickpick's own virtual keyboard (Wayland) sends to type a keystroke script: the keymap
// it carries (the user's keymap, plus the script's characters the keymap lacks on keycodes it
// leaves without symbols), its key events and the modifier state after each, since a virtual
// keyboard's modifiers are what its client says they are. All of it is planned before the
// first event goes out; the user's own keyboard and keymap are never touched.
#pragma once

#include <cstdint>
#include <vector>

#include "text/text.h"

// One request to the virtual keyboard: a key (an evdev code, the xkb keycode less 8) going
// down or up, or the keyboard's modifier state (xkb's serialised masks and layout).
struct VirtualKeyEvent {
    bool IsModifiers = false;
    uint32_t Key = 0;
    bool Press = false;
    uint32_t Depressed = 0;
    uint32_t Latched = 0;
    uint32_t Locked = 0;
    uint32_t Group = 0;
};

// A keymap to upload (xkb text) and the events to send with it in force.
struct VirtualKeyChunk {
    Text Keymap;
    std::vector<VirtualKeyEvent> Events;
};

// Plans the typing of `script` with the user's keymap `userKeymap` (xkb text as the seat's
// keyboard gave it; "" for none: the keymap of the default layout names then). The same
// translation as on X11 (keys/key_script.h): characters on the keys that type them, the rest
// on spare keycodes, as many different characters a chunk as there are spare keycodes, a new
// keymap for each chunk. Each chunk begins with the modifier state in force; every key
// pressed is released by the end of the last chunk, which ends with no modifier at all.
// False, with `chunks` empty, when no keymap can be compiled.
bool PlanVirtualTyping(const Text& userKeymap, const Text& script,
                       std::vector<VirtualKeyChunk>& chunks);
