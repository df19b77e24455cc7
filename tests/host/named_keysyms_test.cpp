/*
 * Compares the keysym chosen for each listed key with the XK_ constant from X11's own header, then
 * walks the range of key values to see that none maps to 0. The table pins exact values for the
 * keys it lists, while the walk catches a key left without a keysym, including those the table
 * leaves out.
 */
#include "keys/named_keysyms.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

namespace {

// Checked against X's own definitions, so that a mistyped number shows.
TEST(KeysymOfNamedKey, IsTheKeysymXNamesForEachKey) {
    // Letters expect the lowercase keysym, XK_a and not XK_A, since X gives the capital a keysym
    // of its own. Shift, Ctrl and Alt expect the left-hand key of each pair.
    const struct {
        const char* label;
        NamedKey key;
        uint32_t expected;
    } rows[] = {
        {"Enter", NamedKey::Enter, XK_Return},
        {"Tab", NamedKey::Tab, XK_Tab},
        {"Backspace", NamedKey::Backspace, XK_BackSpace},
        {"Delete", NamedKey::Delete, XK_Delete},
        {"Insert", NamedKey::Insert, XK_Insert},
        {"Escape", NamedKey::Escape, XK_Escape},
        {"Home", NamedKey::Home, XK_Home},
        {"End", NamedKey::End, XK_End},
        {"PageUp", NamedKey::PageUp, XK_Prior},
        {"PageDown", NamedKey::PageDown, XK_Next},
        {"Left", NamedKey::Left, XK_Left},
        {"Up", NamedKey::Up, XK_Up},
        {"Right", NamedKey::Right, XK_Right},
        {"Down", NamedKey::Down, XK_Down},
        {"PrintScreen", NamedKey::PrintScreen, XK_Print},
        {"F1", NamedKey::F1, XK_F1},
        {"F2", NamedKey::F2, XK_F2},
        {"F3", NamedKey::F3, XK_F3},
        {"F4", NamedKey::F4, XK_F4},
        {"F5", NamedKey::F5, XK_F5},
        {"F6", NamedKey::F6, XK_F6},
        {"F7", NamedKey::F7, XK_F7},
        {"F8", NamedKey::F8, XK_F8},
        {"F9", NamedKey::F9, XK_F9},
        {"F10", NamedKey::F10, XK_F10},
        {"F11", NamedKey::F11, XK_F11},
        {"F12", NamedKey::F12, XK_F12},
        {"A", NamedKey::A, XK_a},
        {"D", NamedKey::D, XK_d},
        {"T", NamedKey::T, XK_t},
        {"V", NamedKey::V, XK_v},
        {"X", NamedKey::X, XK_x},
        {"Z", NamedKey::Z, XK_z},
        {"Digit0", NamedKey::Digit0, XK_0},
        {"Digit9", NamedKey::Digit9, XK_9},
        {"Shift", NamedKey::Shift, XK_Shift_L},
        {"Ctrl", NamedKey::Ctrl, XK_Control_L},
        {"Alt", NamedKey::Alt, XK_Alt_L},
        {"AltGr", NamedKey::AltGr, XK_ISO_Level3_Shift},
        {"CapsLock", NamedKey::CapsLock, XK_Caps_Lock},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(KeysymOfNamedKey(row.key), row.expected) << row.label;
    }
}

TEST(KeysymOfNamedKey, GivesEveryNamedKeyAKeysym) {
    // Relies on the enumerators running from 0 without gaps and on CapsLock being the last: a key
    // added after it would not be visited. X reserves 0 for NoSymbol, which is no key at all.
    for (int key = 0; key <= static_cast<int>(NamedKey::CapsLock); ++key) {
        EXPECT_NE(KeysymOfNamedKey(static_cast<NamedKey>(key)), 0u) << "named key #" << key;
    }
}

}  // namespace
