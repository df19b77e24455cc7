// What KWin's fake input sends to type a keystroke script: key presses and releases by evdev
// code on the user's active layout, which KWin interprets as if the user's keyboard had
// pressed them (modifiers included). No keysym can be added to that layout, so characters no
// key types go in by GTK's Unicode entry (keys/unicode_entry.h).
#pragma once

#include <cstdint>
#include <vector>

#include "text/text.h"

// One key of the layout going down or up: an evdev code (the xkb keycode less 8).
struct FakeKeyEvent {
    uint32_t Key = 0;
    bool Press = false;
};

// Plans the typing of `script` over `keymap` (xkb text as the seat's keyboard gave it; ""
// for none: the keymap of the default layout names then): the translation of
// keys/key_script.h over the keymap's first layout, its characters without a key replaced by
// their Unicode entries, and the final releases of Alt, Ctrl and Shift. False, with `events`
// empty, when the keymap cannot be compiled.
bool PlanFakeInputTyping(const Text& keymap, const Text& script, std::vector<FakeKeyEvent>& events);
