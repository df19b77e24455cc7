#include "keys/virtual_keys.h"

#include <array>
#include <memory>

namespace {

// The virtual keys of the named keys from Backspace to F12, in NamedKey's order.
const uint8_t kVirtualKeysBeforeLetters[] = {
    0x08,                                                                    // Backspace
    0x09,                                                                    // Tab
    0x0D,                                                                    // Enter
    0x1B,                                                                    // Escape
    0x21,                                                                    // Page Up
    0x22,                                                                    // Page Down
    0x23,                                                                    // End
    0x24,                                                                    // Home
    0x25,                                                                    // Left
    0x26,                                                                    // Up
    0x27,                                                                    // Right
    0x28,                                                                    // Down
    0x2C,                                                                    // Print Screen
    0x2D,                                                                    // Insert
    0x2E,                                                                    // Delete
    0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x7B,  // F1..F12
};

}  // namespace

uint8_t VirtualKeyOfName(NamedKey key) {
    const int index = static_cast<int>(key);
    if (index < static_cast<int>(NamedKey::A)) {
        return kVirtualKeysBeforeLetters[index];
    }
    if (index <= static_cast<int>(NamedKey::Z)) {
        return static_cast<uint8_t>('A' + (index - static_cast<int>(NamedKey::A)));
    }
    if (index <= static_cast<int>(NamedKey::Digit9)) {
        return static_cast<uint8_t>('0' + (index - static_cast<int>(NamedKey::Digit0)));
    }
    switch (key) {
        case NamedKey::Shift:
            return 0x10;
        case NamedKey::Ctrl:
            return 0x11;
        case NamedKey::Alt:
            return 0x12;
        case NamedKey::AltGr:
            return 0xA5;
        case NamedKey::CapsLock:
            return 0x14;
        default:
            return 0;
    }
}

bool IsExtendedKey(uint8_t keyCode) {
    switch (keyCode) {
        case 0x21:  // Page Up
        case 0x22:  // Page Down
        case 0x23:  // End
        case 0x24:  // Home
        case 0x25:  // Left
        case 0x26:  // Up
        case 0x27:  // Right
        case 0x28:  // Down
        case 0x2C:  // Print Screen
        case 0x2D:  // Insert
        case 0x2E:  // Delete
        case 0x5B:  // left Windows key
        case 0x5C:  // right Windows key
        case 0x5D:  // Apps
        case 0x6F:  // numpad Divide
        case 0x90:  // Num Lock
        case 0xA3:  // right Ctrl
        case 0xA5:  // right Alt
            return true;
        default:
            return false;
    }
}

CharKey CharKeyOfKeyScan(short answer) {
    CharKey key;
    if (answer == -1) {
        return key;
    }
    key.Code = static_cast<uint8_t>(answer & 0xFF);
    key.Modifiers = static_cast<uint8_t>((answer >> 8) & 0xFF);
    return key;
}

KeyLayout VirtualKeyLayout(const VirtualKeyLookups& lookups) {
    KeyLayout layout;
    const std::function<short(char32_t)> keyScan = lookups.KeyScan;
    const std::function<uint32_t(uint8_t)> charOfKey = lookups.CharOfKey;
    // Per virtual key: 0 not asked yet, 1 not dead, 2 dead.
    auto dead = std::make_shared<std::array<uint8_t, 256>>();
    layout.KeyOfChar = [keyScan, charOfKey, dead](char32_t ch) {
        CharKey key = keyScan ? CharKeyOfKeyScan(keyScan(ch)) : CharKey{};
        if (key.Code != 0 && charOfKey) {
            uint8_t& known = (*dead)[key.Code];
            if (known == 0) {
                known = (charOfKey(key.Code) & 0x80000000u) != 0 ? 2 : 1;
            }
            key.Dead = known == 2;
        }
        return key;
    };
    layout.AltGrWithCtrl = true;
    layout.CodeOfName = VirtualKeyOfName;
    const std::function<uint16_t(uint8_t)> scanCode = lookups.ScanCode;
    layout.ScanOfCode = [scanCode](uint8_t keyCode) {
        KeyScan scan;
        // Layouts list Print Screen twice, as the SysRq code 0x54 (what Alt+Print Screen sends)
        // and as E0 37, and the lookup answers the first; the key itself is E0 37.
        const uint8_t printScreen = VirtualKeyOfName(NamedKey::PrintScreen);
        scan.ScanCode = keyCode == printScreen ? uint16_t{0x37}
                        : scanCode             ? scanCode(keyCode)
                                               : uint16_t{0};
        scan.Extended = IsExtendedKey(keyCode);
        return scan;
    };
    return layout;
}
