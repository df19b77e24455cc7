/*
 * Turns an xkb keymap into plain tables: the key and modifiers that type each character, the
 * keycode of each named key, and a flat keysym array in the X server's arrangement.
 * ReadKeysOfKeymap looks up the named keys first, because the Shift and AltGr keycodes it finds
 * are then pressed in a simulated xkb state to see what every key types at each level.
 * LayoutOfX11Keyboard presents the filled X11Keyboard to the script translation as a KeyLayout.
 * KeycodesOfHeldModifier and ReadCoreMapOfKeymap work from the keymap alone and need no earlier
 * call.
 */
#include "keys/keymap_layout_xkb.h"

#include <algorithm>
#include <vector>

#include "keys/named_keysyms.h"

namespace {

// Both ends of the range count as keypad. AddCharactersOfLevel compares the answer with its
// `keypad` argument, so keypad keys and the others are taken in separate passes.
bool IsKeypadKeysym(xkb_keysym_t keysym) {
    return keysym >= 0xFF80 && keysym <= 0xFFBD;
}

// dead_grave 0xFE50 up to dead_longsolidusoverlay 0xFE93, with room for later ones.
bool IsDeadKeysym(xkb_keysym_t keysym) {
    return keysym >= 0xFE50 && keysym <= 0xFE9F;
}

// The characters of every key with the modifier keys `pressed` down, in `group`, for those
// characters that no earlier call has given a key.
void AddCharactersOfLevel(xkb_keymap* keymap, xkb_layout_index_t group,
                          const std::vector<uint8_t>& pressed, uint8_t modifiers, bool keypad,
                          X11Keyboard& keyboard) {
    // A fresh state for each call, so no modifier of an earlier level is still down. If it can't
    // be made, this level adds no characters.
    xkb_state* state = xkb_state_new(keymap);
    if (state == nullptr) {
        return;
    }
    // The group is locked before the keys go down: this call also sets the modifier masks to zero,
    // so after the presses it would wipe them out.
    xkb_state_update_mask(state, 0, 0, 0, 0, 0, group);
    for (const uint8_t code : pressed) {
        xkb_state_update_key(state, code, XKB_KEY_DOWN);
    }
    const xkb_keycode_t lowest = xkb_keymap_min_keycode(keymap);
    const xkb_keycode_t highest = xkb_keymap_max_keycode(keymap);
    // Keycodes stop at 255 because CharKey holds one byte; 256 would wrap to 0, which means no
    // key.
    for (xkb_keycode_t code = lowest; code <= highest && code <= 255; ++code) {
        const xkb_keysym_t keysym = xkb_state_key_get_one_sym(state, code);
        if (keysym == XKB_KEY_NoSymbol || IsKeypadKeysym(keysym) != keypad ||
            IsDeadKeysym(keysym)) {
            continue;
        }
        const uint32_t character = xkb_state_key_get_utf32(state, code);
        // The first key found keeps the character, so the order of calls sets the preference and,
        // within a call, the lowest keycode wins. A character typed both plain and with Shift
        // keeps its plain key.
        if (character != 0 && keyboard.KeyOfChar.count(character) == 0) {
            CharKey key;
            key.Code = static_cast<uint8_t>(code);
            key.Modifiers = modifiers;
            keyboard.KeyOfChar[character] = key;
        }
    }
    xkb_state_unref(state);
}

// Whether key `code` has one of `keysyms` in any group at any level.
bool KeyCarriesAny(xkb_keymap* keymap, xkb_keycode_t code,
                   const std::vector<xkb_keysym_t>& keysyms) {
    const xkb_layout_index_t groups = xkb_keymap_num_layouts_for_key(keymap, code);
    for (xkb_layout_index_t group = 0; group < groups; ++group) {
        const xkb_level_index_t levels = xkb_keymap_num_levels_for_key(keymap, code, group);
        for (xkb_level_index_t level = 0; level < levels; ++level) {
            const xkb_keysym_t* syms = nullptr;
            const int count = xkb_keymap_key_get_syms_by_level(keymap, code, group, level, &syms);
            for (int i = 0; i < count; ++i) {
                if (std::find(keysyms.begin(), keysyms.end(), syms[i]) != keysyms.end()) {
                    return true;
                }
            }
        }
    }
    return false;
}

}  // namespace

// Searches every group and level and keeps the lowest rank; 0 means that no key carries the
// keysym.
uint8_t KeycodeOfKeysym(xkb_keymap* keymap, xkb_layout_index_t group, xkb_keysym_t keysym) {
    uint8_t best = 0;
    int bestRank = 1 << 30;
    const xkb_keycode_t lowest = xkb_keymap_min_keycode(keymap);
    const xkb_keycode_t highest = xkb_keymap_max_keycode(keymap);
    for (xkb_keycode_t code = lowest; code <= highest && code <= 255; ++code) {
        const xkb_layout_index_t groups = xkb_keymap_num_layouts_for_key(keymap, code);
        for (xkb_layout_index_t g = 0; g < groups; ++g) {
            const xkb_level_index_t levels = xkb_keymap_num_levels_for_key(keymap, code, g);
            for (xkb_level_index_t level = 0; level < levels; ++level) {
                const xkb_keysym_t* syms = nullptr;
                const int count = xkb_keymap_key_get_syms_by_level(keymap, code, g, level, &syms);
                for (int i = 0; i < count; ++i) {
                    // The level is the rank, plus 1000 outside the wanted group: level 1 in
                    // `group` ranks 1 and beats level 0 of another group at 1000. On a tie the
                    // lower keycode stays, since only a smaller rank replaces it.
                    const int rank = (g == group ? 0 : 1000) + static_cast<int>(level);
                    if (syms[i] == keysym && rank < bestRank) {
                        bestRank = rank;
                        best = static_cast<uint8_t>(code);
                    }
                }
            }
        }
    }
    return best;
}

// Lists, in ascending order and once each, the keycodes that carry a keysym of the modifier. An
// unknown `heldKey` leaves the keysym list empty, so no key matches and the result is empty.
std::vector<uint8_t> KeycodesOfHeldModifier(xkb_keymap* keymap, uint8_t heldKey) {
    std::vector<xkb_keysym_t> keysyms;
    switch (heldKey) {
        case 0x10:
            keysyms = {XKB_KEY_Shift_L, XKB_KEY_Shift_R};
            break;
        case 0x11:
            keysyms = {XKB_KEY_Control_L, XKB_KEY_Control_R};
            break;
        case 0x12:
            // The level-3 key counts as Alt here, so a held AltGr key is found under this value
            // too.
            keysyms = {XKB_KEY_Alt_L, XKB_KEY_Alt_R, XKB_KEY_Meta_L, XKB_KEY_Meta_R,
                       XKB_KEY_ISO_Level3_Shift};
            break;
        case 0x5B:
            keysyms = {XKB_KEY_Super_L};
            break;
        case 0x5C:
            keysyms = {XKB_KEY_Super_R};
            break;
        default:
            break;
    }
    std::vector<uint8_t> codes;
    const xkb_keycode_t lowest = xkb_keymap_min_keycode(keymap);
    const xkb_keycode_t highest = xkb_keymap_max_keycode(keymap);
    for (xkb_keycode_t code = lowest; code <= highest && code <= 255; ++code) {
        if (KeyCarriesAny(keymap, code, keysyms)) {
            codes.push_back(static_cast<uint8_t>(code));
        }
    }
    return codes;
}

void ReadKeysOfKeymap(xkb_keymap* keymap, xkb_layout_index_t group, X11Keyboard& keyboard) {
    // Old entries must go first: AddCharactersOfLevel never overwrites a character, so keys of a
    // previous keymap would survive.
    keyboard.KeyOfChar.clear();
    keyboard.CodeOfName.fill(0);
    // Relies on CapsLock being the last NamedKey; a name added after it would keep keycode 0.
    for (int key = 0; key <= static_cast<int>(NamedKey::CapsLock); ++key) {
        keyboard.CodeOfName[static_cast<size_t>(key)] =
            KeycodeOfKeysym(keymap, group, KeysymOfNamedKey(static_cast<NamedKey>(key)));
    }
    const uint8_t shift = keyboard.CodeOfName[static_cast<size_t>(NamedKey::Shift)];
    const uint8_t level3 = keyboard.CodeOfName[static_cast<size_t>(NamedKey::AltGr)];
    // The level-3 key is recorded as Ctrl with Alt, which ModifierKeysOf turns back into AltGr
    // alone when AltGrWithCtrl is false.
    const uint8_t altGr = kModifierCtrl | kModifierAlt;
    // All levels of the main keys come before the keypad, so a digit that needs Shift on the main
    // keys still gets that key rather than a keypad one.
    for (const bool keypad : {false, true}) {
        AddCharactersOfLevel(keymap, group, {}, 0, keypad, keyboard);
        if (shift != 0) {
            AddCharactersOfLevel(keymap, group, {shift}, kModifierShift, keypad, keyboard);
        }
        if (level3 != 0) {
            AddCharactersOfLevel(keymap, group, {level3}, altGr, keypad, keyboard);
        }
        if (shift != 0 && level3 != 0) {
            AddCharactersOfLevel(keymap, group, {shift, level3}, kModifierShift | altGr, keypad,
                                 keyboard);
        }
    }
}

// A key's keysyms as the X server keeps them: group after group, each as wide as the key's
// widest group; one keysym a level (the server holds no more).
void ReadCoreMapOfKeymap(xkb_keymap* keymap, CoreKeyMap& map) {
    const xkb_keycode_t min = xkb_keymap_min_keycode(keymap);
    const xkb_keycode_t max = xkb_keymap_max_keycode(keymap);
    map.MinKeycode = static_cast<int>(min);
    map.KeysymsPerKeycode = 1;
    map.Keysyms.clear();
    if (max < min) {
        return;
    }
    for (xkb_keycode_t code = min; code <= max; ++code) {
        const xkb_layout_index_t groups = xkb_keymap_num_layouts_for_key(keymap, code);
        int width = 0;
        for (xkb_layout_index_t group = 0; group < groups; ++group) {
            width = std::max(width,
                             static_cast<int>(xkb_keymap_num_levels_for_key(keymap, code, group)));
        }
        // A key with groups of 4 and 2 levels needs 2 * 4 = 8 columns; the neediest key sets the
        // row size for all.
        map.KeysymsPerKeycode = std::max(map.KeysymsPerKeycode, static_cast<int>(groups) * width);
    }
    const size_t perKey = static_cast<size_t>(map.KeysymsPerKeycode);
    // Zero is NoSymbol, so places that no level fills read as empty.
    map.Keysyms.assign(static_cast<size_t>(max - min + 1) * perKey, 0);
    for (xkb_keycode_t code = min; code <= max; ++code) {
        const xkb_layout_index_t groups = xkb_keymap_num_layouts_for_key(keymap, code);
        xkb_level_index_t width = 0;
        for (xkb_layout_index_t group = 0; group < groups; ++group) {
            width = std::max(width, xkb_keymap_num_levels_for_key(keymap, code, group));
        }
        for (xkb_layout_index_t group = 0; group < groups; ++group) {
            const xkb_level_index_t levels = xkb_keymap_num_levels_for_key(keymap, code, group);
            for (xkb_level_index_t level = 0; level < levels; ++level) {
                const xkb_keysym_t* syms = nullptr;
                if (xkb_keymap_key_get_syms_by_level(keymap, code, group, level, &syms) > 0) {
                    // With min 8, perKey 8 and width 4, keycode 10, group 1, level 2 lands at 2 *
                    // 8 + 1 * 4 + 2 = 22. The width is the key's own, not the row size, and group
                    // * width + level stays below perKey.
                    map.Keysyms[(code - min) * perKey + group * width + level] = syms[0];
                }
            }
        }
    }
}

// The lookups hold a reference to `keyboard`, so it must outlive the layout and must not be
// refilled during a translation. ScanOfCode stays empty, which gives every key scan code 0.
KeyLayout LayoutOfX11Keyboard(const X11Keyboard& keyboard) {
    KeyLayout layout;
    layout.KeyOfChar = [&keyboard](char32_t character) {
        const auto found = keyboard.KeyOfChar.find(character);
        return found == keyboard.KeyOfChar.end() ? CharKey() : found->second;
    };
    layout.CodeOfName = [&keyboard](NamedKey key) {
        return keyboard.CodeOfName[static_cast<size_t>(key)];
    };
    layout.AltGrWithCtrl = false;
    return layout;
}
