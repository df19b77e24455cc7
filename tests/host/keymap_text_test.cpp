/*
 * Pins how KeymapTextWithKeys adds keys to an XKB keymap text: each pair of key name and keysym
 * becomes one line just before the brace that closes the symbols section, and the rest of the text
 * stays byte for byte.
 */
#include "keys/keymap_text.h"

#include <gtest/gtest.h>

namespace {

// The quoted group name holds a closing brace and a geometry section follows, so the symbols
// section ends neither at its first closing brace nor at the text's last.
const char kKeymap[] =
    "xkb_keymap {\n"
    "xkb_keycodes \"evdev\" { <AC01> = 38; <I120> = 120; };\n"
    "xkb_symbols \"pc+us\" {\n"
    "\tname[group1]=\"English {US}\";\n"
    "\tkey <AC01> { [ a, A ] };\n"
    "};\n"
    "xkb_geometry \"pc\" { };\n"
    "};\n";

TEST(KeymapTextWithKeys, AddsEachKeyAtTheEndOfTheSymbolsSectionOnly) {
    const Text added = KeymapTextWithKeys(kKeymap, {{"I120", "U1F600"}, {"I121", "Cyrillic_ZHE"}});
    const Text expected =
        "xkb_keymap {\n"
        "xkb_keycodes \"evdev\" { <AC01> = 38; <I120> = 120; };\n"
        "xkb_symbols \"pc+us\" {\n"
        "\tname[group1]=\"English {US}\";\n"
        "\tkey <AC01> { [ a, A ] };\n"
        "\tkey <I120> { [ U1F600 ] };\n"
        "\tkey <I121> { [ Cyrillic_ZHE ] };\n"
        "};\n"
        "xkb_geometry \"pc\" { };\n"
        "};\n";
    EXPECT_EQ(added, expected);
}

TEST(KeymapTextWithKeys, LeavesTheKeymapAloneWithoutKeysAndGivesNothingWithoutSymbols) {
    EXPECT_EQ(KeymapTextWithKeys(kKeymap, {}), kKeymap);
    EXPECT_EQ(KeymapTextWithKeys("xkb_keymap { xkb_keycodes \"x\" { }; };", {{"I120", "a"}}), "");
    // Two braces open and one closes, so the section has no end to insert before and the result is
    // empty.
    EXPECT_EQ(KeymapTextWithKeys("xkb_symbols \"cut\" { key <A> { [ a ] };", {{"I120", "a"}}), "");
}

}  // namespace
