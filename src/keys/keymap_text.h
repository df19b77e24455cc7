// A keymap in the xkb text format (what a Wayland keyboard hands its clients) with more keys
// bound: the characters a script types and the user's layout lacks, on keycodes the layout
// leaves without symbols. Quickpick's own virtual keyboard uploads the result, so the user's
// keymap itself is never changed.
#pragma once

#include <vector>

#include "text/text.h"

// One key to add: its name in the keymap's xkb_keycodes ("I120", without the angle brackets)
// and the keysym it types, by name ("Cyrillic_ZHE", "U1F600").
struct AddedKey {
    Text KeyName;
    Text KeysymName;
};

// `keymap` with a line `key <NAME> { [ KEYSYM ] };` for each of `keys` at the end of its
// xkb_symbols section; `keymap` as it is when `keys` is empty, "" when it has no such
// section (nothing is then typed on added keys).
//   "xkb_keymap {\n xkb_symbols \"pc\" {\n  key <AC01> { [ a, A ] };\n };\n};" with
//   {"I120", "U1F600"} -> the same with "key <I120> { [ U1F600 ] };" before the section's "};"
Text KeymapTextWithKeys(const Text& keymap, const std::vector<AddedKey>& keys);
