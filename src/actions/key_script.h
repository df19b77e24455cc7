// Keystroke scripts: plain characters and brace tokens, translated into key events.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "text/text.h"

enum class KeyDirection { Press, Release };

struct KeyEvent {
    uint8_t KeyCode = 0;
    KeyDirection Direction = KeyDirection::Press;

    bool operator==(const KeyEvent& other) const {
        return KeyCode == other.KeyCode && Direction == other.Direction;
    }
};

// The key that types a character on the keyboard layout, in VkKeyScanExA's format: the low
// byte is the virtual-key code, the high byte the shift state (bit 0 Shift, bit 1 Ctrl,
// bit 2 Alt); -1 when the layout has no key for the character.
using LayoutKeyLookup = std::function<short(int ch)>;

std::vector<KeyEvent> TranslateKeyScript(const Text& script, const LayoutKeyLookup& layoutKeyOfChar);
