/*
 * Maps a named key to its X keysym number, by offset within three runs of keys and by a switch for
 * the others.
 */
#include "keys/named_keysyms.h"

uint32_t KeysymOfNamedKey(NamedKey key) {
    // The offset holds only while the enumerators A to Z are consecutive and in alphabetical
    // order, as the keysyms are: C is 2 past A, so 0x61 + 2 gives 0x63, the keysym of c. The
    // digits and function keys below need the same of their own runs: F12 is 11 past F1, giving
    // 0xFFC9.
    if (key >= NamedKey::A && key <= NamedKey::Z) {
        return 0x61 + (static_cast<uint32_t>(key) - static_cast<uint32_t>(NamedKey::A));
    }
    if (key >= NamedKey::Digit0 && key <= NamedKey::Digit9) {
        return 0x30 + (static_cast<uint32_t>(key) - static_cast<uint32_t>(NamedKey::Digit0));
    }
    if (key >= NamedKey::F1 && key <= NamedKey::F12) {
        return 0xFFBE + (static_cast<uint32_t>(key) - static_cast<uint32_t>(NamedKey::F1));
    }
    switch (key) {
        case NamedKey::Backspace:
            return 0xFF08;
        case NamedKey::Tab:
            return 0xFF09;
        case NamedKey::Enter:
            return 0xFF0D;
        case NamedKey::Escape:
            return 0xFF1B;
        case NamedKey::PageUp:
            return 0xFF55;  // Prior
        case NamedKey::PageDown:
            return 0xFF56;  // Next
        case NamedKey::End:
            return 0xFF57;
        case NamedKey::Home:
            return 0xFF50;
        case NamedKey::Left:
            return 0xFF51;
        case NamedKey::Up:
            return 0xFF52;
        case NamedKey::Right:
            return 0xFF53;
        case NamedKey::Down:
            return 0xFF54;
        case NamedKey::PrintScreen:
            return 0xFF61;  // Print
        case NamedKey::Insert:
            return 0xFF63;
        case NamedKey::Delete:
            return 0xFFFF;
        case NamedKey::Shift:
            return 0xFFE1;  // Shift_L
        case NamedKey::Ctrl:
            return 0xFFE3;  // Control_L
        case NamedKey::Alt:
            return 0xFFE9;  // Alt_L
        case NamedKey::AltGr:
            return 0xFE03;  // ISO_Level3_Shift
        case NamedKey::CapsLock:
            return 0xFFE5;
        // 0 is NoSymbol in X, so a key without a case here yields no keysym instead of a wrong
        // one.
        default:
            return 0;
    }
}
