// Characters the keyboard has no key for, typed on borrowed keycodes: which keycodes are free
// to borrow, which characters go together in one change of the keymap, and what is put back.
// Plain decisions over the keyboard mapping as the X server reports it; the requests that
// change the keymap are the caller's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The core keyboard mapping as XGetKeyboardMapping reports it: KeysymsPerKeycode keysyms for
// each keycode from MinKeycode up, 0 (NoSymbol) where a keycode has none.
struct CoreKeyMap {
    int MinKeycode = 8;
    int KeysymsPerKeycode = 0;
    std::vector<uint32_t> Keysyms;
};

// The keycodes that no key of the keyboard uses, lowest first: every keysym of the keycode is
// NoSymbol. Keycodes below 8 or above 255 (outside what X can name) are never spare.
// min 8, 2 a keycode: {0,0, 0x61,0x41, 0,0, 0,0x62} -> {8, 10}
std::vector<uint8_t> SpareKeycodes(const CoreKeyMap& map);

// One change of the keymap: the events [FirstEvent, EndEvent) are typed while `Bindings`
// (a spare keycode and the keysym it carries, keycodes ascending) are in place; afterwards
// the same keycodes get their symbols back (none).
struct KeyBinding {
    uint8_t Keycode = 0;
    uint32_t Keysym = 0;
    bool operator==(const KeyBinding& other) const {
        return Keycode == other.Keycode && Keysym == other.Keysym;
    }
};
struct BindingChunk {
    size_t FirstEvent = 0;
    size_t EndEvent = 0;
    std::vector<KeyBinding> Bindings;
};

struct SpareBindingPlan {
    std::vector<BindingChunk> Chunks;     // in event order, covering every event once
    std::vector<uint8_t> KeycodeOfEvent;  // the borrowed keycode of each event, 0 for none
};

// Plans the borrowing for a run of events: `keysymOfEvent` holds, for each key event in
// order, the keysym that event must type on a borrowed keycode, or 0 when it uses a key of
// the keyboard. Each chunk binds as many different keysyms as there are spare keycodes; a
// keysym met again inside a chunk reuses its keycode, and a press and its release (the same
// keysym) with no other borrowed keysym between them fall into the same chunk, since only a
// keysym new to a full chunk starts the next one. Events before the first borrowed one, and every
// event when nothing is borrowed, belong to a chunk without bindings. With no spare keycode at all,
// borrowing events get keycode 0: there is nothing to type them with, and they are left out.
// ({0, X, X, 0, Y, Y, Z, Z}, spare {8, 10}) ->
//   chunk events [0, 6) binds {8:X, 10:Y}; chunk [6, 8) binds {8:Z}; keycodes {0,8,8,0,10,10,8,8}
SpareBindingPlan PlanSpareBindings(const std::vector<uint32_t>& keysymOfEvent,
                                   const std::vector<uint8_t>& spareKeycodes);
