/*
 * Answers the two lookups of a virtual-key layout, character to key and key to scan code, from
 * fixed tables for four layouts. BuiltInKeyLayout picks a table by name and wraps KeyOfChar and
 * ScanOfKey in lambdas, from which VirtualKeyLayout makes the caller's layout. Both lookups walk
 * the shared rows of kCommonKeys first and the chosen layout's rows after them, and the first
 * match wins, so the order of rows is part of the data. The tables are constant and nothing else
 * is kept between calls.
 */
#include "check/builtin_layouts.h"

#include <cstddef>

#include "keys/virtual_keys.h"

namespace {

// One key of the main block: its scan code and virtual-key code, and the characters it types
// alone, with Shift and with AltGr (Ctrl+Alt); 0 for none.
struct PhysicalKey {
    // Not unique: 0x38 stands in two common rows, under key codes 0x12 and 0xA5, so a scan code
    // alone does not identify a row.
    uint16_t Scan;
    // For letters and digits this is the ASCII code of the capital letter or digit, hence the
    // character literals in the tables. It need not match what the key types: the 'Q' row of the
    // Russian table types U+0439.
    uint8_t KeyCode;
    // Control characters count as typed too: the Enter row holds 0x0D. No row holds 0x0A, so a
    // line feed has no key on these layouts.
    char32_t Plain;
    char32_t Shifted;
    char32_t AltGr;
};

// Keys that sit in the same place on every layout here.
const PhysicalKey kCommonKeys[] = {
    {0x0E, 0x08, 0x08, 0, 0}, {0x0F, 0x09, 0x09, 0, 0},  {0x1C, 0x0D, 0x0D, 0, 0},
    {0x01, 0x1B, 0x1B, 0, 0}, {0x39, 0x20, ' ', ' ', 0}, {0x2A, 0x10, 0, 0, 0},
    {0x1D, 0x11, 0, 0, 0},    {0x38, 0x12, 0, 0, 0},     {0x49, 0x21, 0, 0, 0},
    {0x51, 0x22, 0, 0, 0},    {0x4F, 0x23, 0, 0, 0},     {0x47, 0x24, 0, 0, 0},
    {0x4B, 0x25, 0, 0, 0},    {0x48, 0x26, 0, 0, 0},     {0x4D, 0x27, 0, 0, 0},
    {0x50, 0x28, 0, 0, 0},    {0x54, 0x2C, 0, 0, 0},     {0x52, 0x2D, 0, 0, 0},
    {0x53, 0x2E, 0, 0, 0},    {0x3B, 0x70, 0, 0, 0},     {0x3C, 0x71, 0, 0, 0},
    {0x3D, 0x72, 0, 0, 0},    {0x3E, 0x73, 0, 0, 0},     {0x3F, 0x74, 0, 0, 0},
    {0x40, 0x75, 0, 0, 0},    {0x41, 0x76, 0, 0, 0},     {0x42, 0x77, 0, 0, 0},
    {0x43, 0x78, 0, 0, 0},    {0x44, 0x79, 0, 0, 0},     {0x57, 0x7A, 0, 0, 0},
    {0x58, 0x7B, 0, 0, 0},    {0x38, 0xA5, 0, 0, 0},     {0x3A, 0x14, 0, 0, 0},
};

// The AltGr column is 0 throughout, so no character of this layout asks for Ctrl+Alt. Letters are
// listed in both cases because KeyOfChar compares exactly and folds nothing.
const PhysicalKey kUsKeys[] = {
    {0x29, 0xC0, '`', '~', 0},  {0x02, '1', '1', '!', 0},   {0x03, '2', '2', '@', 0},
    {0x04, '3', '3', '#', 0},   {0x05, '4', '4', '$', 0},   {0x06, '5', '5', '%', 0},
    {0x07, '6', '6', '^', 0},   {0x08, '7', '7', '&', 0},   {0x09, '8', '8', '*', 0},
    {0x0A, '9', '9', '(', 0},   {0x0B, '0', '0', ')', 0},   {0x0C, 0xBD, '-', '_', 0},
    {0x0D, 0xBB, '=', '+', 0},  {0x10, 'Q', 'q', 'Q', 0},   {0x11, 'W', 'w', 'W', 0},
    {0x12, 'E', 'e', 'E', 0},   {0x13, 'R', 'r', 'R', 0},   {0x14, 'T', 't', 'T', 0},
    {0x15, 'Y', 'y', 'Y', 0},   {0x16, 'U', 'u', 'U', 0},   {0x17, 'I', 'i', 'I', 0},
    {0x18, 'O', 'o', 'O', 0},   {0x19, 'P', 'p', 'P', 0},   {0x1A, 0xDB, '[', '{', 0},
    {0x1B, 0xDD, ']', '}', 0},  {0x2B, 0xDC, '\\', '|', 0}, {0x1E, 'A', 'a', 'A', 0},
    {0x1F, 'S', 's', 'S', 0},   {0x20, 'D', 'd', 'D', 0},   {0x21, 'F', 'f', 'F', 0},
    {0x22, 'G', 'g', 'G', 0},   {0x23, 'H', 'h', 'H', 0},   {0x24, 'J', 'j', 'J', 0},
    {0x25, 'K', 'k', 'K', 0},   {0x26, 'L', 'l', 'L', 0},   {0x27, 0xBA, ';', ':', 0},
    {0x28, 0xDE, '\'', '"', 0}, {0x2C, 'Z', 'z', 'Z', 0},   {0x2D, 'X', 'x', 'X', 0},
    {0x2E, 'C', 'c', 'C', 0},   {0x2F, 'V', 'v', 'V', 0},   {0x30, 'B', 'b', 'B', 0},
    {0x31, 'N', 'n', 'N', 0},   {0x32, 'M', 'm', 'M', 0},   {0x33, 0xBC, ',', '<', 0},
    {0x34, 0xBE, '.', '>', 0},  {0x35, 0xBF, '/', '?', 0},
};

// German (QWERTZ); ^, ´ and ` are dead keys and left out.
const PhysicalKey kDeKeys[] = {
    {0x29, 0xDC, 0, U'\u00B0', 0},
    {0x02, '1', '1', '!', 0},
    {0x03, '2', '2', '"', U'\u00B2'},
    {0x04, '3', '3', U'\u00A7', U'\u00B3'},
    {0x05, '4', '4', '$', 0},
    {0x06, '5', '5', '%', 0},
    {0x07, '6', '6', '&', 0},
    {0x08, '7', '7', '/', '{'},
    {0x09, '8', '8', '(', '['},
    {0x0A, '9', '9', ')', ']'},
    {0x0B, '0', '0', '=', '}'},
    {0x0C, 0xDB, U'\u00DF', '?', '\\'},
    {0x10, 'Q', 'q', 'Q', '@'},
    {0x11, 'W', 'w', 'W', 0},
    {0x12, 'E', 'e', 'E', U'\u20AC'},
    {0x13, 'R', 'r', 'R', 0},
    {0x14, 'T', 't', 'T', 0},
    {0x15, 'Z', 'z', 'Z', 0},
    {0x16, 'U', 'u', 'U', 0},
    {0x17, 'I', 'i', 'I', 0},
    {0x18, 'O', 'o', 'O', 0},
    {0x19, 'P', 'p', 'P', 0},
    {0x1A, 0xBA, U'\u00FC', U'\u00DC', 0},
    {0x1B, 0xBB, '+', '*', '~'},
    {0x1E, 'A', 'a', 'A', 0},
    {0x1F, 'S', 's', 'S', 0},
    {0x20, 'D', 'd', 'D', 0},
    {0x21, 'F', 'f', 'F', 0},
    {0x22, 'G', 'g', 'G', 0},
    {0x23, 'H', 'h', 'H', 0},
    {0x24, 'J', 'j', 'J', 0},
    {0x25, 'K', 'k', 'K', 0},
    {0x26, 'L', 'l', 'L', 0},
    {0x27, 0xC0, U'\u00F6', U'\u00D6', 0},
    {0x28, 0xDE, U'\u00E4', U'\u00C4', 0},
    {0x2B, 0xBF, '#', '\'', 0},
    {0x56, 0xE2, '<', '>', '|'},
    {0x2C, 'Y', 'y', 'Y', 0},
    {0x2D, 'X', 'x', 'X', 0},
    {0x2E, 'C', 'c', 'C', 0},
    {0x2F, 'V', 'v', 'V', 0},
    {0x30, 'B', 'b', 'B', 0},
    {0x31, 'N', 'n', 'N', 0},
    {0x32, 'M', 'm', 'M', U'\u00B5'},
    {0x33, 0xBC, ',', ';', 0},
    {0x34, 0xBE, '.', ':', 0},
    {0x35, 0xBD, '-', '_', 0},
};

// French (AZERTY); ^ and ¨ (and AltGr's ~ and `) are dead keys and left out.
const PhysicalKey kFrKeys[] = {
    {0x29, 0xDE, U'\u00B2', 0, 0},    {0x02, '1', '&', '1', 0},
    {0x03, '2', U'\u00E9', '2', 0},   {0x04, '3', '"', '3', '#'},
    {0x05, '4', '\'', '4', '{'},      {0x06, '5', '(', '5', '['},
    {0x07, '6', '-', '6', '|'},       {0x08, '7', U'\u00E8', '7', 0},
    {0x09, '8', '_', '8', '\\'},      {0x0A, '9', U'\u00E7', '9', '^'},
    {0x0B, '0', U'\u00E0', '0', '@'}, {0x0C, 0xDB, ')', U'\u00B0', ']'},
    {0x0D, 0xBB, '=', '+', '}'},      {0x10, 'A', 'a', 'A', 0},
    {0x11, 'Z', 'z', 'Z', 0},         {0x12, 'E', 'e', 'E', U'\u20AC'},
    {0x13, 'R', 'r', 'R', 0},         {0x14, 'T', 't', 'T', 0},
    {0x15, 'Y', 'y', 'Y', 0},         {0x16, 'U', 'u', 'U', 0},
    {0x17, 'I', 'i', 'I', 0},         {0x18, 'O', 'o', 'O', 0},
    {0x19, 'P', 'p', 'P', 0},         {0x1B, 0xBA, '$', U'\u00A3', U'\u00A4'},
    {0x1E, 'Q', 'q', 'Q', 0},         {0x1F, 'S', 's', 'S', 0},
    {0x20, 'D', 'd', 'D', 0},         {0x21, 'F', 'f', 'F', 0},
    {0x22, 'G', 'g', 'G', 0},         {0x23, 'H', 'h', 'H', 0},
    {0x24, 'J', 'j', 'J', 0},         {0x25, 'K', 'k', 'K', 0},
    {0x26, 'L', 'l', 'L', 0},         {0x27, 'M', 'm', 'M', 0},
    {0x28, 0xC0, U'\u00F9', '%', 0},  {0x2B, 0xDC, '*', U'\u00B5', 0},
    {0x56, 0xE2, '<', '>', 0},        {0x2C, 'W', 'w', 'W', 0},
    {0x2D, 'X', 'x', 'X', 0},         {0x2E, 'C', 'c', 'C', 0},
    {0x2F, 'V', 'v', 'V', 0},         {0x30, 'B', 'b', 'B', 0},
    {0x31, 'N', 'n', 'N', 0},         {0x32, 0xBC, ',', '?', 0},
    {0x33, 0xBE, ';', '.', 0},        {0x34, 0xBF, ':', '/', 0},
    {0x35, 0xDF, '!', U'\u00A7', 0},
};

// Russian (ЙЦУКЕН): Cyrillic letters on the letter keys and no Latin letter at all.
const PhysicalKey kRuKeys[] = {
    {0x29, 0xC0, U'\u0451', U'\u0401', 0},
    {0x10, 'Q', U'\u0439', U'\u0419', 0},
    {0x11, 'W', U'\u0446', U'\u0426', 0},
    {0x12, 'E', U'\u0443', U'\u0423', 0},
    {0x13, 'R', U'\u043A', U'\u041A', 0},
    {0x14, 'T', U'\u0435', U'\u0415', 0},
    {0x15, 'Y', U'\u043D', U'\u041D', 0},
    {0x16, 'U', U'\u0433', U'\u0413', 0},
    {0x17, 'I', U'\u0448', U'\u0428', 0},
    {0x18, 'O', U'\u0449', U'\u0429', 0},
    {0x19, 'P', U'\u0437', U'\u0417', 0},
    {0x1A, 0xDB, U'\u0445', U'\u0425', 0},
    {0x1B, 0xDD, U'\u044A', U'\u042A', 0},
    {0x1E, 'A', U'\u0444', U'\u0424', 0},
    {0x1F, 'S', U'\u044B', U'\u042B', 0},
    {0x20, 'D', U'\u0432', U'\u0412', 0},
    {0x21, 'F', U'\u0430', U'\u0410', 0},
    {0x22, 'G', U'\u043F', U'\u041F', 0},
    {0x23, 'H', U'\u0440', U'\u0420', 0},
    {0x24, 'J', U'\u043E', U'\u041E', 0},
    {0x25, 'K', U'\u043B', U'\u041B', 0},
    {0x26, 'L', U'\u0434', U'\u0414', 0},
    {0x27, 0xBA, U'\u0436', U'\u0416', 0},
    {0x28, 0xDE, U'\u044D', U'\u042D', 0},
    {0x2C, 'Z', U'\u044F', U'\u042F', 0},
    {0x2D, 'X', U'\u0447', U'\u0427', 0},
    {0x2E, 'C', U'\u0441', U'\u0421', 0},
    {0x2F, 'V', U'\u043C', U'\u041C', 0},
    {0x30, 'B', U'\u0438', U'\u0418', 0},
    {0x31, 'N', U'\u0442', U'\u0422', 0},
    {0x32, 'M', U'\u044C', U'\u042C', 0},
    {0x33, 0xBC, U'\u0431', U'\u0411', 0},
    {0x34, 0xBE, U'\u044E', U'\u042E', 0},
    {0x02, '1', '1', '!', 0},
    {0x03, '2', '2', '"', 0},
    {0x04, '3', '3', U'\u2116', 0},
    {0x05, '4', '4', ';', 0},
    {0x06, '5', '5', '%', 0},
    {0x07, '6', '6', ':', 0},
    {0x08, '7', '7', '?', 0},
    {0x09, '8', '8', '*', 0},
    {0x0A, '9', '9', '(', 0},
    {0x0B, '0', '0', ')', 0},
    {0x0C, 0xBD, '-', '_', 0},
    {0x0D, 0xBB, '=', '+', 0},
    {0x2B, 0xDC, '\\', '/', 0},
    {0x35, 0xBF, '.', ',', 0},
};

// Ties a name to its rows. Keys is a bare pointer that carries no length, so Count must be the
// number of rows in the same array.
struct LayoutTable {
    const char* Name;
    const PhysicalKey* Keys;
    size_t Count;
};

// The sizes are taken from the arrays by name; sizeof on the Keys pointer would give the size of a
// pointer. A further layout needs its own rows and an entry here, and both the search by name and
// the list of names then include it. The order here is the order of that list.
const LayoutTable kLayouts[] = {
    {"us", kUsKeys, sizeof kUsKeys / sizeof kUsKeys[0]},
    {"de", kDeKeys, sizeof kDeKeys / sizeof kDeKeys[0]},
    {"fr", kFrKeys, sizeof kFrKeys / sizeof kFrKeys[0]},
    {"ru", kRuKeys, sizeof kRuKeys / sizeof kRuKeys[0]},
};

// The answer packs two things into one short: the key code in the low byte and the modifiers above
// it, 1 for Shift, 2 for Ctrl and 4 for Alt. AltGr is thus 0x200 | 0x400 = 0x600.
const int kShiftBit = 0x100;
const int kAltGrBits = 0x600;  // Ctrl + Alt

// VkKeyScanExW's answer: the first key that types `ch`, plain before Shift before AltGr.
short KeyOfChar(const LayoutTable& table, char32_t ch) {
    // 0 marks an empty cell, so it must not be searched for: it would match the empty Shifted cell
    // of the first common row and come back as 0x108, Shift with Backspace.
    if (ch == 0) {
        return -1;
    }
    // The array name decays to a pointer in this list, which lets the next statement tell by
    // address which of the two row counts applies.
    for (const PhysicalKey* keys : {kCommonKeys, table.Keys}) {
        const size_t count =
            keys == kCommonKeys ? sizeof kCommonKeys / sizeof kCommonKeys[0] : table.Count;
        // All three columns of a row are tried before the next row, so an earlier row wins even if
        // it needs a modifier and a later one would not.
        for (size_t i = 0; i < count; ++i) {
            const PhysicalKey& key = keys[i];
            // Plain comes first so that no needless modifier is asked for: space stands in both
            // the Plain and Shifted cells of its row and gives 0x20, not 0x120.
            if (key.Plain == ch) {
                return static_cast<short>(key.KeyCode);
            }
            if (key.Shifted == ch) {
                // On "us", 'A' matches the Shifted cell of key 0x41 and gives 0x41 | 0x100 =
                // 0x141.
                return static_cast<short>(key.KeyCode | kShiftBit);
            }
            if (key.AltGr == ch) {
                // On "de", the euro sign matches the AltGr cell of key 0x45 and gives 0x645. Every
                // result with a key stays positive, since the bits reach no higher than 0x6FF, so
                // none can be mistaken for -1.
                return static_cast<short>(key.KeyCode | kAltGrBits);
            }
        }
    }
    // Reached for a Latin letter on "ru", or for '^' on "de", where the dead key's character is
    // left out of the row.
    return -1;
}

// Searches by key code, not by character, so the answer follows the layout: 'Y' gives 0x15 on "us"
// but 0x2C on "de", where 0x15 belongs to 'Z'.
uint16_t ScanOfKey(const LayoutTable& table, uint8_t keyCode) {
    for (const PhysicalKey& key : kCommonKeys) {
        if (key.KeyCode == keyCode) {
            return key.Scan;
        }
    }
    for (size_t i = 0; i < table.Count; ++i) {
        if (table.Keys[i].KeyCode == keyCode) {
            return table.Keys[i].Scan;
        }
    }
    // No row has scan code 0, so 0 clearly means that the layout lacks the key: 0xE2 gives 0x56 on
    // "de" and 0 on "us".
    return 0;
}

}  // namespace

// With an unknown name it returns false and leaves `layout` as it was, so a caller must check the
// result before relying on it.
bool BuiltInKeyLayout(const Text& name, KeyLayout& layout) {
    for (const LayoutTable& table : kLayouts) {
        if (name == table.Name) {
            // Points into the static kLayouts and is captured by value below, so the lambdas stay
            // valid after this function returns, wherever they are kept.
            const LayoutTable* chosen = &table;
            VirtualKeyLookups lookups;
            lookups.KeyScan = [chosen](char32_t ch) { return KeyOfChar(*chosen, ch); };
            lookups.ScanCode = [chosen](uint8_t keyCode) { return ScanOfKey(*chosen, keyCode); };
            layout = VirtualKeyLayout(lookups);
            return true;
        }
    }
    return false;
}

// Built from the same table the search uses, so each name listed is one BuiltInKeyLayout accepts;
// at present "us, de, fr, ru".
Text BuiltInKeyLayoutNames() {
    Text names;
    for (const LayoutTable& table : kLayouts) {
        // `names` is empty only before the first name, so the separator goes between names and
        // never at either end.
        names += names.empty() ? "" : ", ";
        names += table.Name;
    }
    return names;
}
