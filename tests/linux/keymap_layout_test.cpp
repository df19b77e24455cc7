// The X keymap lookup over keymaps compiled from layout names by libxkbcommon (the keyboard
// data of the system, as the X server compiles it), so that each row is a real layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "keys/keymap_layout_xkb.h"

namespace {

// The lookup reports a character on the third level as Ctrl plus Alt. That is only a way to name
// the level: in the typed events further down it becomes a press of the level-3 key, with neither
// Ctrl nor Alt.
const uint8_t kAltGr = kModifierCtrl | kModifierAlt;

// Evdev keycodes of the pc105 keyboard that the rows name.
const uint8_t kCodeTilde = 49, kCode7 = 16, kCode8 = 17, kCode9 = 18, kCode0 = 19, kCodeMinus = 20,
              kCodeQ = 24, kCodeE = 26, kCodeY = 29, kCodeBracketRight = 35, kCodeA = 38,
              kCodeH = 43, kCodeSemicolon = 47, kCodeLeftShift = 50, kCodeC = 54,
              kCodeLeftCtrl = 37, kCodeLeftAlt = 64, kCodeCapsLock = 66, kCodeLess = 94,
              kCodeLevel3 = 92, kCode6 = 15, kCodeApostrophe = 48;

// Owns one reference to the context and one to the keymap. Copying is deleted because a copy would
// release both a second time.
struct Keymap {
    xkb_context* Context = nullptr;
    xkb_keymap* Map = nullptr;
    Keymap() = default;
    Keymap(const Keymap&) = delete;
    Keymap& operator=(const Keymap&) = delete;
    ~Keymap() {
        // Both unref calls accept null, so a Keymap whose compilation failed can be destroyed like
        // any other.
        xkb_keymap_unref(Map);
        xkb_context_unref(Context);
    }
};

// The keymap of `layouts` (comma-separated, as setxkbmap takes them) with XKB `options`.
std::unique_ptr<Keymap> CompileKeymap(const char* layouts, const char* options = "",
                                      const char* variants = "") {
    auto keymap = std::make_unique<Keymap>();
    // The flag keeps the XKB_DEFAULT_ environment variables out of the names, so a row means the
    // same layout on each machine.
    keymap->Context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
    xkb_rule_names names{};
    names.rules = "evdev";
    names.model = "pc105";
    names.layout = layouts;
    names.variant = variants;
    names.options = options;
    if (keymap->Context != nullptr) {
        keymap->Map =
            xkb_keymap_new_from_names(keymap->Context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    }
    // EXPECT, because ASSERT returns without a value and cannot stand in a function that returns
    // one. The test therefore goes on with a null Map, and callers have to check it before use.
    EXPECT_NE(keymap->Map, nullptr) << "no keymap for " << layouts << " " << options;
    return keymap;
}

// The keys of `layouts` in group `group`; "us(dvp)" names the variant dvp of us.
X11Keyboard KeyboardOf(const std::string& layouts, xkb_layout_index_t group) {
    // For "us(dvp)" the bracket is at 2, so the layout is "us" and the variant is the 7 - 2 - 2 =
    // 3 characters from index 3, "dvp". Without a bracket, find gives npos and substr takes the
    // whole string as the layout.
    const size_t open = layouts.find('(');
    const std::string layout = layouts.substr(0, open);
    const std::string variant =
        open == std::string::npos ? "" : layouts.substr(open + 1, layouts.size() - open - 2);
    const std::unique_ptr<Keymap> keymap = CompileKeymap(layout.c_str(), "", variant.c_str());
    X11Keyboard keyboard;
    if (keymap->Map != nullptr) {
        // The keymap is released when this function returns, while the keyboard lives on in the
        // caller, so what is read here must not point back into the keymap.
        ReadKeysOfKeymap(keymap->Map, group, keyboard);
    }
    return keyboard;
}

// The order of preference shows where a character sits twice: gb has @ on Shift and on AltGr+q,
// and the Shift key wins; fr has ^ on a dead key and on AltGr+9, and the live key wins. A
// character found only on a dead key gets the same empty result as one the layout lacks. Only the
// active group counts here: "us,ru" in group 1 finds no Latin c, although group 0 has one.
TEST(ReadKeysOfKeymap, GivesEachCharacterItsKeyAndLevel) {
    const struct {
        const char* label;
        const char* layouts;
        xkb_layout_index_t group;
        char32_t character;
        CharKey expected;  // Code 0: no usable key
    } rows[] = {
        {"us: a lower-case letter on its first level", "us", 0, U'a', {kCodeA, 0, false}},
        {"us: a capital with Shift", "us", 0, U'A', {kCodeA, kModifierShift, false}},
        {"us: the euro has no key", "us", 0, U'€', {}},
        {"de: z where us has y", "de", 0, U'z', {kCodeY, 0, false}},
        {"de: @ on AltGr+q", "de", 0, U'@', {kCodeQ, kAltGr, false}},
        {"de: the euro on AltGr+e", "de", 0, U'€', {kCodeE, kAltGr, false}},
        {"de: { on AltGr+7", "de", 0, U'{', {kCode7, kAltGr, false}},
        {"de: [ on AltGr+8", "de", 0, U'[', {kCode8, kAltGr, false}},
        {"de: ] on AltGr+9", "de", 0, U']', {kCode9, kAltGr, false}},
        {"de: } on AltGr+0", "de", 0, U'}', {kCode0, kAltGr, false}},
        {"de: backslash on AltGr+sharp s", "de", 0, U'\\', {kCodeMinus, kAltGr, false}},
        {"de: | on AltGr+<", "de", 0, U'|', {kCodeLess, kAltGr, false}},
        {"de: ~ on AltGr++", "de", 0, U'~', {kCodeBracketRight, kAltGr, false}},
        {"de: Omega on Shift+AltGr+q", "de", 0, U'Ω', {kCodeQ, kModifierShift | kAltGr, false}},
        {"de: ^ only on a dead key", "de", 0, U'^', {}},
        {"de: the acute accent only on a dead key", "de", 0, U'´', {}},
        {"gb: @ with Shift on the apostrophe key, before AltGr+q",
         "gb",
         0,
         U'@',
         {kCodeApostrophe, kModifierShift, false}},
        {"fr: ^ on AltGr+9 rather than the dead key", "fr", 0, U'^', {kCode9, kAltGr, false}},
        {"fr: e with circumflex needs the dead key", "fr", 0, U'ê', {}},
        {"ru: a Cyrillic letter on its first level", "ru", 0, U'ж', {kCodeSemicolon, 0, false}},
        {"ru: no Latin letter", "ru", 0, U'c', {}},
        {"us,ru in its second group: the Cyrillic letter",
         "us,ru",
         1,
         U'ж',
         {kCodeSemicolon, 0, false}},
        {"us,ru in its second group: no Latin letter", "us,ru", 1, U'c', {}},
        {"us,ru in its first group: the Latin letter", "us,ru", 0, U'c', {kCodeC, 0, false}},
    };
    for (const auto& row : rows) {
        const X11Keyboard keyboard = KeyboardOf(row.layouts, row.group);
        const KeyLayout layout = LayoutOfX11Keyboard(keyboard);
        const CharKey key = layout.KeyOfChar(row.character);
        EXPECT_EQ(key.Code, row.expected.Code) << row.label;
        EXPECT_EQ(key.Modifiers, row.expected.Modifiers) << row.label;
        EXPECT_EQ(key.Dead, row.expected.Dead) << row.label;
    }
}

// Unlike the character lookup, a named letter may come from another group. The active group goes
// first, so with "fr,us" the key A is keycode 24 in group 0 and 38 in group 1. If the active group
// has no such letter, as ru has no c, the one in "us,ru" is found through us. With ru alone
// nothing is left to search and the code is 0.
TEST(ReadKeysOfKeymap, NamesTheKeycodesOfTheNamedKeys) {
    const struct {
        const char* label;
        const char* layouts;
        xkb_layout_index_t group;
        NamedKey key;
        uint8_t expected;
    } rows[] = {
        {"de: AltGr is the lowest keycode with ISO_Level3_Shift", "de", 0, NamedKey::AltGr,
         kCodeLevel3},
        {"us: AltGr is still a level-3 key", "us", 0, NamedKey::AltGr, kCodeLevel3},
        {"de: Caps Lock", "de", 0, NamedKey::CapsLock, kCodeCapsLock},
        {"de: Ctrl is the left Control", "de", 0, NamedKey::Ctrl, kCodeLeftCtrl},
        {"de: Alt is the left Alt, not AltGr", "de", 0, NamedKey::Alt, kCodeLeftAlt},
        {"de: the letter key Z where its z is", "de", 0, NamedKey::Z, kCodeY},
        {"ru: no key has a Latin c", "ru", 0, NamedKey::C, 0},
        {"fr,us with fr active: A where the AZERTY a is", "fr,us", 0, NamedKey::A, kCodeQ},
        {"fr,us with us active: A where the QWERTY a is", "fr,us", 1, NamedKey::A, kCodeA},
        {"fr,us with us active: Q where the QWERTY q is", "fr,us", 1, NamedKey::Q, kCodeQ},
        {"us,ru in its second group: the Latin c of the first group", "us,ru", 1, NamedKey::C,
         kCodeC},
    };
    for (const auto& row : rows) {
        const X11Keyboard keyboard = KeyboardOf(row.layouts, row.group);
        EXPECT_EQ(LayoutOfX11Keyboard(keyboard).CodeOfName(row.key), row.expected) << row.label;
    }
}

// Direction stays at its default, which the expected rows rely on being a press; Up changes just
// that field.
KeyEvent Down(uint8_t code) {
    KeyEvent event;
    event.KeyCode = code;
    return event;
}
KeyEvent Up(uint8_t code) {
    KeyEvent event = Down(code);
    event.Direction = KeyDirection::Release;
    return event;
}
// An event that carries a character in place of a keycode, for what no key of the layout can type.
// KeyCode keeps its default, so that the comparison of whole events also fails if a key is named
// as well.
KeyEvent CharacterDown(char32_t character) {
    KeyEvent event;
    event.Character = character;
    return event;
}
KeyEvent CharacterUp(char32_t character) {
    KeyEvent event = CharacterDown(character);
    event.Direction = KeyDirection::Release;
    return event;
}

// What the translation makes of these lookups: what the X keyboard must receive.
TEST(LayoutOfX11Keyboard, TypesScriptsAsTheKeyboardWould) {
    // Some rows turn on what is already held. A script's own Ctrl does not count as half of AltGr,
    // so @ on de still presses keycode 92. With Ctrl held, fr types 9 and 0 under one Shift, taken
    // before the first digit and let go after the last. A Shift held by the script on gb serves @
    // as it is, so only the apostrophe key moves. Modifiers the script never releases, as in
    // "{Ctrl}90", get no release event.
    const struct {
        const char* label;
        const char* layouts;
        xkb_layout_index_t group;
        bool capsLockOn;
        const char* script;
        std::vector<KeyEvent> expected;
    } rows[] = {
        {"de: @ with the level-3 key alone, no Ctrl or Alt",
         "de",
         0,
         false,
         "@",
         {Down(kCodeLevel3), Down(kCodeQ), Up(kCodeQ), Up(kCodeLevel3)}},
        {"de: Omega with Shift and the level-3 key",
         "de",
         0,
         false,
         "Ω",
         {Down(kCodeLeftShift), Down(kCodeLevel3), Down(kCodeQ), Up(kCodeQ), Up(kCodeLevel3),
          Up(kCodeLeftShift)}},
        {"de: @ while the script holds Ctrl still takes the level-3 key",
         "de",
         0,
         false,
         "{Ctrl}@{CONTROLUP}",
         {Down(kCodeLeftCtrl), Down(kCodeLevel3), Down(kCodeQ), Up(kCodeQ), Up(kCodeLevel3),
          Up(kCodeLeftCtrl)}},
        {"de: ^ of a dead key as a character",
         "de",
         0,
         false,
         "^",
         {CharacterDown(U'^'), CharacterUp(U'^')}},
        {"de, Caps Lock on: framed by Caps Lock, letters in their own case",
         "de",
         0,
         true,
         "Ha",
         {Down(kCodeCapsLock), Up(kCodeCapsLock), Down(kCodeLeftShift), Down(kCodeH), Up(kCodeH),
          Up(kCodeLeftShift), Down(kCodeA), Up(kCodeA), Down(kCodeCapsLock), Up(kCodeCapsLock)}},
        {"us,ru in its second group: Ctrl+c on the key of the Latin c",
         "us,ru",
         1,
         false,
         "{Ctrl}c{CONTROLUP}",
         {Down(kCodeLeftCtrl), Down(kCodeC), Up(kCodeC), Up(kCodeLeftCtrl)}},
        {"us,th in its second group: Ctrl+9 and Ctrl+0 on the 9 and 0 keys of the first",
         "us,th",
         1,
         false,
         "{Ctrl}90",
         {Down(kCodeLeftCtrl), Down(kCode9), Up(kCode9), Down(kCode0), Up(kCode0)}},
        {"fr: Ctrl+9 and Ctrl+0 on the 9 and 0 keys, with the Shift the digits need (once)",
         "fr",
         0,
         false,
         "{Ctrl}90",
         {Down(kCodeLeftCtrl), Down(kCodeLeftShift), Down(kCode9), Up(kCode9), Down(kCode0),
          Up(kCode0), Up(kCodeLeftShift)}},
        {"us(dvp): Ctrl+9 and Ctrl+0 on the keys that carry them, where us has 6 and 7",
         "us(dvp)",
         0,
         false,
         "{Ctrl}90",
         {Down(kCodeLeftCtrl), Down(kCodeLeftShift), Down(kCode6), Up(kCode6), Down(kCode7),
          Up(kCode7), Up(kCodeLeftShift)}},
        {"gb: @ under a held Shift is the apostrophe key alone, no level-3 key",
         "gb",
         0,
         false,
         "{SHIFTDOWN}@",
         {Down(kCodeLeftShift), Down(kCodeApostrophe), Up(kCodeApostrophe)}},
        {"fr,us with fr active: Ctrl+A on the AZERTY a key",
         "fr,us",
         0,
         false,
         "{Ctrl}{A}",
         {Down(kCodeLeftCtrl), Down(kCodeQ), Up(kCodeQ)}},
        {"ru alone: Ctrl with the character c, bound to a spare keycode",
         "ru",
         0,
         false,
         "{Ctrl}c{CONTROLUP}",
         {Down(kCodeLeftCtrl), CharacterDown(U'c'), CharacterUp(U'c'), Up(kCodeLeftCtrl)}},
    };
    for (const auto& row : rows) {
        const X11Keyboard keyboard = KeyboardOf(row.layouts, row.group);
        KeyboardState state;
        state.CapsLockOn = row.capsLockOn;
        // The whole sequence is compared, so an extra, missing or reordered event fails the row.
        EXPECT_EQ(TranslateKeyScript(row.script, LayoutOfX11Keyboard(keyboard), state),
                  row.expected)
            << row.label;
    }
}

// What typing waits for before its first key: every key of each modifier the user may still
// hold from the shortcut, and none of the other modifiers' keys.
TEST(KeycodesOfHeldModifier, AreEveryKeyOfTheModifier) {
    // These are Windows virtual-key numbers, not X keycodes, and the two overlap: 0x10 is 16,
    // which as a keycode is kCode7. Only the held field takes them; both lists below take
    // keycodes.
    const uint8_t kShift = 0x10, kCtrl = 0x11, kAlt = 0x12, kLeftWindows = 0x5B,
                  kRightWindows = 0x5C;
    const uint8_t kCodeRightShift = 62, kCodeRightCtrl = 105, kCodeRightAlt = 108,
                  kCodeLeftWindows = 133, kCodeRightWindows = 134;
    // The lists need not be complete: a keycode in neither is not checked, so a keymap may bind a
    // modifier to further keys. Shift, Ctrl and Alt stand for both sides, while each Windows key
    // is asked for by itself. With ctrl:nocaps, Caps Lock moves from the second list to the first.
    const struct {
        const char* label;
        const char* layouts;
        const char* options;
        uint8_t held;
        std::vector<uint8_t> among;     // each of these is waited for
        std::vector<uint8_t> notAmong;  // none of these
    } rows[] = {
        {"de: Alt is either Alt key, AltGr on the right one",
         "de",
         "",
         kAlt,
         {kCodeLeftAlt, kCodeRightAlt, kCodeLevel3},
         {kCodeLeftCtrl, kCodeLeftShift, kCodeQ}},
        {"us: Alt is either Alt key",
         "us",
         "",
         kAlt,
         {kCodeLeftAlt, kCodeRightAlt},
         {kCodeLeftCtrl}},
        {"us: Ctrl is either Ctrl key",
         "us",
         "",
         kCtrl,
         {kCodeLeftCtrl, kCodeRightCtrl},
         {kCodeCapsLock, kCodeLeftAlt}},
        {"us with ctrl:nocaps: Caps Lock is a Ctrl key too",
         "us",
         "ctrl:nocaps",
         kCtrl,
         {kCodeLeftCtrl, kCodeCapsLock, kCodeRightCtrl},
         {kCodeLeftAlt}},
        {"us: Shift is either Shift key",
         "us",
         "",
         kShift,
         {kCodeLeftShift, kCodeRightShift},
         {kCodeLeftCtrl, kCodeCapsLock}},
        {"us: the left Windows key",
         "us",
         "",
         kLeftWindows,
         {kCodeLeftWindows},
         {kCodeRightWindows}},
        {"us: the right Windows key",
         "us",
         "",
         kRightWindows,
         {kCodeRightWindows},
         {kCodeLeftWindows}},
        {"ru: the same keys in a layout without Latin letters",
         "ru",
         "",
         kAlt,
         {kCodeLeftAlt, kCodeRightAlt},
         {kCodeLeftCtrl}},
    };
    for (const auto& row : rows) {
        const std::unique_ptr<Keymap> keymap = CompileKeymap(row.layouts, row.options);
        // Fatal, since the null Map would otherwise be handed to the lookup in the next line.
        ASSERT_NE(keymap->Map, nullptr) << row.label;
        const std::vector<uint8_t> held = KeycodesOfHeldModifier(keymap->Map, row.held);
        const auto has = [&](uint8_t code) {
            return std::find(held.begin(), held.end(), code) != held.end();
        };
        for (const uint8_t code : row.among) {
            // The braces turn the uint8_t into an int; streamed as it is, it would print as a
            // character.
            EXPECT_TRUE(has(code)) << row.label << ": keycode " << int{code};
        }
        for (const uint8_t code : row.notAmong) {
            EXPECT_FALSE(has(code)) << row.label << ": keycode " << int{code};
        }
    }
}

}  // namespace

// The spare keycodes are planned over these keysyms: a key's groups follow each other, each as
// wide as its widest, and a keycode with a key is never without a keysym.
TEST(ReadCoreMapOfKeymap, LaysOutEachKeysGroupsAsTheServerHoldsThem) {
    // With "us,ru" keycode 38 holds a and A of the first group, then the Cyrillic pair of the
    // second; "ru,us" swaps the pairs. Shift has a single keysym, and the remainder of its row is
    // empty.
    const struct {
        const char* layouts;
        uint8_t keycode;
        std::vector<uint32_t> keysyms;  // the first of the keycode's row; the rest NoSymbol
    } rows[] = {
        {"us", kCodeA, {XKB_KEY_a, XKB_KEY_A}},
        {"us,ru", kCodeA, {XKB_KEY_a, XKB_KEY_A, XKB_KEY_Cyrillic_ef, XKB_KEY_Cyrillic_EF}},
        {"ru,us", kCodeA, {XKB_KEY_Cyrillic_ef, XKB_KEY_Cyrillic_EF, XKB_KEY_a, XKB_KEY_A}},
        {"us", kCodeLeftShift, {XKB_KEY_Shift_L}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.layouts) + " keycode " + std::to_string(row.keycode));
        const std::unique_ptr<Keymap> keymap = CompileKeymap(row.layouts);
        ASSERT_NE(keymap->Map, nullptr);
        CoreKeyMap map;
        ReadCoreMapOfKeymap(keymap->Map, map);
        ASSERT_EQ(static_cast<xkb_keycode_t>(map.MinKeycode), xkb_keymap_min_keycode(keymap->Map));
        // Must be fatal: the copy below writes row.keysyms into a vector of this width and would
        // run past its end if the map were narrower.
        ASSERT_GE(map.KeysymsPerKeycode, static_cast<int>(row.keysyms.size()));
        const size_t perKey = static_cast<size_t>(map.KeysymsPerKeycode);
        // Each keycode from the lowest to the highest has a row of equal width, used or not. The
        // offset computed next depends on that.
        ASSERT_EQ(map.Keysyms.size(),
                  (xkb_keymap_max_keycode(keymap->Map) - xkb_keymap_min_keycode(keymap->Map) + 1) *
                      perKey);
        // Rows start at the lowest keycode, not at 0. If that is 8 and a row is 4 wide, keycode 38
        // begins at (38 - 8) * 4 = 120.
        const auto first = map.Keysyms.begin() +
                           static_cast<std::ptrdiff_t>((row.keycode - map.MinKeycode) * perKey);
        std::vector<uint32_t> expected(perKey, 0);
        std::copy(row.keysyms.begin(), row.keysyms.end(), expected.begin());
        EXPECT_EQ(std::vector<uint32_t>(first, first + static_cast<std::ptrdiff_t>(perKey)),
                  expected);
        // Every keycode that types something keeps it: none is spare.
        const std::vector<uint8_t> spare = SpareKeycodes(map);
        // A spare keycode is one that may be bound to a character without a key. Offering one that
        // already types something would take that key away, and an empty list would leave no place
        // for such characters.
        EXPECT_EQ(std::count(spare.begin(), spare.end(), row.keycode), 0);
        EXPECT_FALSE(spare.empty());
    }
}
