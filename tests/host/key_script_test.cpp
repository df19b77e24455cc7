#include "actions/key_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <utility>

#include "actions/virtual_keys.h"

namespace {

// Key events written compactly for tables and failure messages: "+11 +41 -41" is Ctrl down,
// A down, A up (hexadecimal virtual-key codes, + for a press, - for a release); a character
// event is written with its code point, "+u00E9 -u00E9". Scan codes are left out here.
std::string Describe(const std::vector<KeyEvent>& events) {
    std::string out;
    for (const KeyEvent& e : events) {
        char item[16];
        const char direction = e.Direction == KeyDirection::Press ? '+' : '-';
        if (e.Character != 0) {
            std::snprintf(item, sizeof item, "%cu%04X", direction,
                          static_cast<unsigned>(e.Character));
        } else {
            std::snprintf(item, sizeof item, "%c%02X", direction, e.KeyCode);
        }
        out += out.empty() ? "" : " ";
        out += item;
    }
    return out;
}

// Key events with their scan codes: "+41/1E" is A down with scan code 0x1E, "+25/4Bx" Left
// down with scan code 0x4B and the extended flag; character events as in Describe, with "/0"
// when they carry a scan code or a key code they must not have.
std::string DescribeWithScanCodes(const std::vector<KeyEvent>& events) {
    std::string out;
    for (const KeyEvent& e : events) {
        char item[24];
        const char direction = e.Direction == KeyDirection::Press ? '+' : '-';
        if (e.Character != 0) {
            const bool clean = e.KeyCode == 0 && e.ScanCode == 0 && !e.Extended;
            std::snprintf(item, sizeof item, "%cu%04X%s", direction,
                          static_cast<unsigned>(e.Character), clean ? "" : "/0");
        } else {
            std::snprintf(item, sizeof item, "%c%02X/%02X%s", direction, e.KeyCode,
                          static_cast<unsigned>(e.ScanCode), e.Extended ? "x" : "");
        }
        out += out.empty() ? "" : " ";
        out += item;
    }
    return out;
}

// A layout in the VkKeyScanExW format, built like a US keyboard plus a few keys from others,
// that records its lookups. Characters it does not list have no key (-1). Its scan codes are
// those of a US keyboard for the keys it lists; other keys have scan code 0.
struct FakeLayout {
    std::map<char32_t, short> keys;
    std::map<uint8_t, uint16_t> scans;
    std::vector<char32_t> asked;

    FakeLayout() {
        for (char c = 'a'; c <= 'z'; ++c) {
            keys[static_cast<char32_t>(c)] = static_cast<short>(c - 'a' + 'A');
            keys[static_cast<char32_t>(c - 'a' + 'A')] =
                static_cast<short>(0x100 | (c - 'a' + 'A'));
        }
        for (char c = '0'; c <= '9'; ++c) {
            keys[static_cast<char32_t>(c)] = c;
        }
        keys[' '] = 0x20;
        keys[')'] = 0x130;     // Shift + the 0 key
        keys['!'] = 0x131;     // Shift + the 1 key
        keys['('] = 0x139;     // Shift + the 9 key
        keys['{'] = 0x1DB;     // Shift + VK_OEM_4
        keys['}'] = 0x1DD;     // Shift + VK_OEM_6
        keys[','] = 0xBC;      // VK_OEM_COMMA
        keys['@'] = 0x651;     // Ctrl + Alt + Q, as AltGr+Q on a German layout
        keys[0x1D] = 0x2DD;    // Ctrl + VK_OEM_6 (the control character GS)
        keys[0xB5] = 0x44D;    // Alt + M, a key reached with Alt alone
        keys[0xE9] = 0x32;     // e acute on the unshifted 2 key, as on a French layout
        keys[0x20AC] = 0x645;  // the euro sign on AltGr+E, as on a German layout
        keys[0x416] = 0x1BA;   // Cyrillic capital Zhe on Shift + VK_OEM_1, as on a Russian layout

        const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        const uint16_t letterScans[] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                        0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                        0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
        for (int i = 0; i < 26; ++i) {
            scans[static_cast<uint8_t>(letters[i])] = letterScans[i];
        }
        scans[0x30] = 0x0B;
        for (uint8_t digit = 1; digit <= 9; ++digit) {
            scans[static_cast<uint8_t>(0x30 + digit)] = static_cast<uint16_t>(0x01 + digit);
        }
        for (uint8_t f = 0; f < 10; ++f) {
            scans[static_cast<uint8_t>(0x70 + f)] = static_cast<uint16_t>(0x3B + f);
        }
        scans[0x7A] = 0x57;  // F11
        scans[0x7B] = 0x58;  // F12
        const std::pair<uint8_t, uint16_t> others[] = {
            {0x08, 0x0E}, {0x09, 0x0F}, {0x0D, 0x1C}, {0x10, 0x2A}, {0x11, 0x1D}, {0x12, 0x38},
            {0x1B, 0x01}, {0x20, 0x39}, {0x21, 0x49}, {0x22, 0x51}, {0x23, 0x4F}, {0x24, 0x47},
            {0x25, 0x4B}, {0x26, 0x48}, {0x27, 0x4D}, {0x28, 0x50}, {0x2C, 0x37}, {0x2D, 0x52},
            {0x2E, 0x53}, {0xBA, 0x27}, {0xBC, 0x33}, {0xDB, 0x1A}, {0xDD, 0x1B},
        };
        for (const auto& key : others) {
            scans[key.first] = key.second;
        }
    }

    // In Windows' formats, through the adapter the Win32 edge uses.
    VirtualKeyLookups Lookups() {
        return {[this](char32_t ch) {
                    asked.push_back(ch);
                    auto found = keys.find(ch);
                    return found == keys.end() ? static_cast<short>(-1) : found->second;
                },
                [this](uint8_t keyCode) {
                    auto found = scans.find(keyCode);
                    return found == scans.end() ? uint16_t{0} : found->second;
                }};
    }

    KeyLayout Layout() { return VirtualKeyLayout(Lookups()); }
};

struct ScriptCase {
    Text script;
    std::string events;
};

void ExpectTranslations(const std::vector<ScriptCase>& cases) {
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE("script: " + c.script);
        FakeLayout layout;
        EXPECT_EQ(Describe(TranslateKeyScript(c.script, layout.Layout())), c.events);
    }
}

TEST(TranslateKeyScript, EmptyScriptGivesNoEventsAndAsksNothing) {
    FakeLayout layout;
    EXPECT_TRUE(TranslateKeyScript("", layout.Layout()).empty());
    EXPECT_TRUE(layout.asked.empty());
}

TEST(TranslateKeyScript, EveryTokenOfTheTableSendsItsKeyWithItsScanCodeAndNoCharacterLookup) {
    enum Kind { Down, Up, Key };
    struct Row {
        const char* token;
        Kind kind;
        int keyCode;
        int scanCode;  // the US keyboard's, which the test layout gives
        bool extended;
    } const table[] = {
        {"ALTDOWN", Down, 0x12, 0x38, false},
        {"Alt", Down, 0x12, 0x38, false},
        {"ALTUP", Up, 0x12, 0x38, false},
        {"BACKSPACE", Key, 0x08, 0x0E, false},
        {"CONTROLDOWN", Down, 0x11, 0x1D, false},
        {"Ctrl", Down, 0x11, 0x1D, false},
        {"CONTROLUP", Up, 0x11, 0x1D, false},
        {"DELETE", Key, 0x2E, 0x53, true},
        {"DOWN", Key, 0x28, 0x50, true},
        {"END", Key, 0x23, 0x4F, true},
        {"ENTER", Key, 0x0D, 0x1C, false},
        {"T", Key, 0x54, 0x14, false},
        {"A", Key, 0x41, 0x1E, false},
        {"D", Key, 0x44, 0x20, false},
        {"X", Key, 0x58, 0x2D, false},
        {"V", Key, 0x56, 0x2F, false},
        {"F1", Key, 0x70, 0x3B, false},
        {"F2", Key, 0x71, 0x3C, false},
        {"F3", Key, 0x72, 0x3D, false},
        {"F4", Key, 0x73, 0x3E, false},
        {"F5", Key, 0x74, 0x3F, false},
        {"F6", Key, 0x75, 0x40, false},
        {"F7", Key, 0x76, 0x41, false},
        {"F8", Key, 0x77, 0x42, false},
        {"F9", Key, 0x78, 0x43, false},
        {"F10", Key, 0x79, 0x44, false},
        {"F11", Key, 0x7A, 0x57, false},
        {"F12", Key, 0x7B, 0x58, false},
        {"ESCAPE", Key, 0x1B, 0x01, false},
        {"HOME", Key, 0x24, 0x47, true},
        {"INSERT", Key, 0x2D, 0x52, true},
        {"LEFT", Key, 0x25, 0x4B, true},
        {"PAGEDOWN", Key, 0x22, 0x51, true},
        {"PAGEUP", Key, 0x21, 0x49, true},
        {"PRINTSCREEN", Key, 0x2C, 0x37, true},
        {"RETURN", Key, 0x0D, 0x1C, false},
        {"RIGHT", Key, 0x27, 0x4D, true},
        {"SHIFTDOWN", Down, 0x10, 0x2A, false},
        {"Shift", Down, 0x10, 0x2A, false},
        {"SHIFTUP", Up, 0x10, 0x2A, false},
        {"TAB", Key, 0x09, 0x0F, false},
        {"UP", Key, 0x26, 0x48, true},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.token);
        FakeLayout layout;
        const auto events = TranslateKeyScript(Text("{") + row.token + "}", layout.Layout());
        std::vector<KeyEvent> expected;
        KeyEvent event;
        event.KeyCode = static_cast<uint8_t>(row.keyCode);
        event.ScanCode = static_cast<uint16_t>(row.scanCode);
        event.Extended = row.extended;
        if (row.kind != Up) {
            expected.push_back(event);
        }
        event.Direction = KeyDirection::Release;
        if (row.kind != Down) {
            expected.push_back(event);
        }
        EXPECT_EQ(DescribeWithScanCodes(events), DescribeWithScanCodes(expected));
        EXPECT_EQ(events, expected);
        EXPECT_TRUE(layout.asked.empty());
    }
}

TEST(IsExtendedKey, TellsTheKeysWithTheE0PrefixFromTheirTwins) {
    struct Row {
        const char* key;
        uint8_t keyCode;
        bool extended;
    } const table[] = {
        {"Page Up", 0x21, true},
        {"Page Down", 0x22, true},
        {"End", 0x23, true},
        {"Home", 0x24, true},
        {"Left", 0x25, true},
        {"Up", 0x26, true},
        {"Right", 0x27, true},
        {"Down", 0x28, true},
        {"Print Screen", 0x2C, true},
        {"Insert", 0x2D, true},
        {"Delete", 0x2E, true},
        {"left Windows", 0x5B, true},
        {"right Windows", 0x5C, true},
        {"Apps", 0x5D, true},
        {"numpad Divide", 0x6F, true},
        {"Num Lock", 0x90, true},
        {"right Ctrl", 0xA3, true},
        {"right Alt", 0xA5, true},
        // Their twins without the prefix: the numpad keys, the left-hand and generic
        // modifiers, and keys that are never extended.
        {"numpad 0 (Insert)", 0x60, false},
        {"numpad 7 (Home)", 0x67, false},
        {"numpad Multiply", 0x6A, false},
        {"numpad Add", 0x6B, false},
        {"numpad Subtract", 0x6D, false},
        {"numpad Decimal", 0x6E, false},
        {"Shift", 0x10, false},
        {"Ctrl", 0x11, false},
        {"Alt", 0x12, false},
        {"left Shift", 0xA0, false},
        {"right Shift", 0xA1, false},
        {"left Ctrl", 0xA2, false},
        {"left Alt", 0xA4, false},
        {"Enter", 0x0D, false},
        {"Backspace", 0x08, false},
        {"Tab", 0x09, false},
        {"Escape", 0x1B, false},
        {"Space", 0x20, false},
        {"Scroll Lock", 0x91, false},
        {"Pause", 0x13, false},
        {"A", 0x41, false},
        {"F12", 0x7B, false},
        {"VK_OEM_4", 0xDB, false},
        {"no key 0xFF", 0xFF, false},
        {"no key 0", 0x00, false},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(IsExtendedKey(row.keyCode), row.extended);
    }
}

TEST(TranslateKeyScript, LayoutCharactersAndTheirModifiersCarryTheLayoutsScanCodes) {
    struct Case {
        const char* what;
        Text script;
        std::string events;
    } const cases[] = {
        {"small letter", "a", "+41/1E -41/1E"},
        {"capital with Shift", "Q", "+10/2A +51/10 -51/10 -10/2A"},
        {"digit", "7", "+37/08 -37/08"},
        {"AltGr character", "@", "+11/1D +12/38 +51/10 -51/10 -12/38 -11/1D"},
        {"punctuation", ",", "+BC/33 -BC/33"},
        {"arrows and letters", "{LEFT}b{HOME}", "+25/4Bx -25/4Bx +42/30 -42/30 +24/47x -24/47x"},
        {"Unicode input carries no scan code",
         "\xE2\x80\x94"
         "a",
         "+u2014 -u2014 +41/1E -41/1E"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeLayout layout;
        EXPECT_EQ(DescribeWithScanCodes(TranslateKeyScript(c.script, layout.Layout())), c.events);
    }
    // A layout known only by its characters gives scan code 0.
    FakeLayout layout;
    VirtualKeyLookups charactersOnly = layout.Lookups();
    charactersOnly.ScanCode = nullptr;
    EXPECT_EQ(DescribeWithScanCodes(TranslateKeyScript("a{UP}", VirtualKeyLayout(charactersOnly))),
              "+41/00 -41/00 +26/00x -26/00x");
}

TEST(FinalReleases, AltCtrlThenShiftComeUpWithTheirScanCodes) {
    FakeLayout layout;
    EXPECT_EQ(DescribeWithScanCodes(FinalReleases(layout.Layout())), "-12/38 -11/1D -10/2A");
}

TEST(TranslateKeyScript, WorkedExamples) {
    ExpectTranslations({
        {"{Ctrl}a{CONTROLUP}", "+11 +41 -41 -11"},
        {"{ALTDOWN}{F4}{ALTUP}", "+12 +73 -73 -12"},
        {"{ENTER}{RETURN}", "+0D -0D +0D -0D"},
        {"hi 1", "+48 -48 +49 -49 +20 -20 +31 -31"},
        // A modifier left down stays down: the delivery releases it.
        {"{Ctrl}{A}", "+11 +41 -41"},
        {"{Alt}x", "+12 +58 -58"},
    });
}

TEST(TranslateKeyScript, ShiftTokensDecideWhetherCharactersGetShiftOfTheirOwn) {
    ExpectTranslations({
        {"A", "+10 +41 -41 -10"},
        {"{Shift}A", "+10 +41 -41"},
        {"{SHIFTDOWN}A", "+10 +41 -41"},
        {"{Shift}A{SHIFTUP}A", "+10 +41 -41 -10 +10 +41 -41 -10"},
        // A small letter is sent with Shift still down, so the application gets the capital.
        {"{Shift}abc{SHIFTUP}d", "+10 +41 -41 +42 -42 +43 -43 -10 +44 -44"},
        // Only Shift is held back; Ctrl and Alt of an AltGr character are pressed all the same.
        {"{Shift})@", "+10 +30 -30 +11 +12 +51 -51 -12 -11"},
        // Ctrl and Alt tokens do not count as Shift.
        {"{Ctrl}A", "+11 +10 +41 -41 -10"},
        {"{ALTDOWN}A", "+12 +10 +41 -41 -10"},
        {"{SHIFTUP}A", "-10 +10 +41 -41 -10"},
        // {T} is the bare key; a capital T typed as a character gets Shift.
        {"{T}T", "+54 -54 +10 +54 -54 -10"},
        {"{Shift}{T}", "+10 +54 -54"},
    });
}

TEST(TranslateKeyScript, ModifiersAroundACharacterAreTheOnesItsShiftStateAsksFor) {
    ExpectTranslations({
        {")", "+10 +30 -30 -10"},  // 0x130: Shift with the 0 key, not the digit 0
        {"!", "+10 +31 -31 -10"},  // 0x131
        {"(", "+10 +39 -39 -10"},  // 0x139
        {"0", "+30 -30"},
        {"@", "+11 +12 +51 -51 -12 -11"},  // Ctrl+Alt, pressed Ctrl first, released in reverse
        {"\x1D", "+11 +DD -DD -11"},       // Ctrl alone
        {"\xC2\xB5", "+12 +4D -4D -12"},   // Alt alone
        {"~", "+u007E -u007E"},            // no key on the layout: Unicode input, no modifiers
        {"\xC3\xA9", "+32 -32"},
    });
}

TEST(TranslateKeyScript, AsksTheLayoutOncePerCharacterWithItsCodePoint) {
    FakeLayout layout;
    // e acute, Zhe, an emoji, an invalid byte (U+FFFD).
    TranslateKeyScript("a{ENTER}\xC3\xA9{Shift}}\xD0\x96\xF0\x9F\x98\x80\xFFz", layout.Layout());
    EXPECT_EQ(layout.asked, (std::vector<char32_t>{'a', 0xE9, '}', 0x416, 0x1F600, 0xFFFD, 'z'}));
}

TEST(TranslateKeyScript, CharactersWithoutAKeyAreSentAsUnicodeInputInOrder) {
    ExpectTranslations({
        {"\xC3\xA9", "+32 -32"},                      // e acute: the layout's key
        {"\xE2\x82\xAC", "+11 +12 +45 -45 -12 -11"},  // euro sign on AltGr+E
        {"\xD0\x96", "+10 +BA -BA -10"},              // Zhe with Shift
        {"\xE2\x80\x94", "+u2014 -u2014"},            // em dash: no key
        {"\xC3\xBC", "+u00FC -u00FC"},                // u umlaut: no key
        // An emoji is beyond U+FFFF: one character event all the same.
        {"\xF0\x9F\x98\x80", "+u1F600 -u1F600"},
        {"\xF4\x8F\xBF\xBF", "+u10FFFF -u10FFFF"},  // the last code point
        {"J\xC3\xBCrg \xE2\x80\x94 5 \xE2\x82\xAC\xF0\x9F\x98\x80!",
         "+10 +4A -4A -10 +u00FC -u00FC +52 -52 +47 -47 +20 -20 +u2014 -u2014 +20 -20 +35 -35 "
         "+20 -20 +11 +12 +45 -45 -12 -11 +u1F600 -u1F600 +10 +31 -31 -10"},
        // Tokens and the Shift-held rule work around character events as around keys.
        {"{Shift}\xE2\x80\x94"
         "a{SHIFTUP}{ENTER}\xC3\xBC",
         "+10 +u2014 -u2014 +41 -41 -10 +0D -0D +u00FC -u00FC"},
        {"{\xE2\x80\x94}x", "+58 -58"},  // an unknown token, whatever its characters
        // Bytes that are not UTF-8 are each the replacement character.
        {"\xE9", "+uFFFD -uFFFD"},
        {"\xE2\x82x", "+uFFFD -uFFFD +uFFFD -uFFFD +58 -58"},           // cut-off sequence
        {"\xC0\xAF", "+uFFFD -uFFFD +uFFFD -uFFFD"},                    // overlong "/"
        {"\xED\xA0\x80", "+uFFFD -uFFFD +uFFFD -uFFFD +uFFFD -uFFFD"},  // a lone surrogate
        // Unclosed braces before multi-byte characters are typed, the characters whole.
        {"{\xC3\xBC{", "+10 +DB -DB -10 +u00FC -u00FC +10 +DB -DB -10"},
    });
}

TEST(TranslateKeyScript, TokensAreCaseSensitiveAndWhole) {
    // None of these is in the table: each sends nothing, and what follows is typed.
    const char* const notTokens[] = {"enter",     "Enter",  "CTRL",   "ALT", "SHIFT",
                                     "alt",       " ENTER", "ENTER ", "F13", "ctrl",
                                     "ShiftDown", "a",      "ENTERX", "Tab", ""};
    for (const char* token : notTokens) {
        SCOPED_TRACE(std::string("{") + token + "}");
        FakeLayout layout;
        const auto events = TranslateKeyScript(Text("{") + token + "}x", layout.Layout());
        EXPECT_EQ(Describe(events), "+58 -58");
        EXPECT_EQ(layout.asked, std::vector<char32_t>{'x'});
    }
    // {SHIFT} is not a Shift token, so a following capital gets its own Shift.
    ExpectTranslations({{"{SHIFT}A", "+10 +41 -41 -10"}});
}

TEST(TranslateKeyScript, BracesOpenTokensAndAClosingBraceIsPlain) {
    ExpectTranslations({
        {"}", "+10 +DD -DD -10"},
        {"a}b", "+41 -41 +10 +DD -DD -10 +42 -42"},
        {"{Shift}}", "+10 +DD -DD"},
        // The token of "{{ENTER}" is "{ENTER": no Enter and no brace is sent.
        {"{{ENTER}", ""},
        {"{{ENTER}x", "+58 -58"},
        {"{}}", "+10 +DD -DD -10"},
        {"{TAB}}{TAB}", "+09 -09 +10 +DD -DD -10 +09 -09"},
    });
}

TEST(TranslateKeyScript, UnknownTokenSendsNothingAndTheScanGoesOnAfterIt) {
    ExpectTranslations({
        {"a{NOPE}b", "+41 -41 +42 -42"},
        {"{}", ""},
        {"{}{}a", "+41 -41"},
        {"{Ctrl}{ctrl}{A}", "+11 +41 -41"},
        {"{Altx}{Ctrlx}{Shiftx}a", "+41 -41"},  // no modifier, no repeat of a previous key
        {"a{ }", "+41 -41"},
    });
}

TEST(TranslateKeyScript, UnclosedBraceAndTheRestAreTypedAsCharacters) {
    ExpectTranslations({
        {"{", "+10 +DB -DB -10"},
        {"ab{", "+41 -41 +42 -42 +10 +DB -DB -10"},
        {"a{b", "+41 -41 +10 +DB -DB -10 +42 -42"},
        // Tokens before the unclosed brace keep their meaning; none is read after it.
        {"{ENTER}x{ENTER",
         "+0D -0D +58 -58 +10 +DB -DB -10 +10 +45 -45 -10 +10 +4E -4E -10 "
         "+10 +54 -54 -10 +10 +45 -45 -10 +10 +52 -52 -10"},
        {"{{", "+10 +DB -DB -10 +10 +DB -DB -10"},
        {"{Shift}{a", "+10 +DB -DB +41 -41"},
    });
}

TEST(TranslateKeyScript, AMillionOpenBracesAreAMillionPlainCharacters) {
    const size_t count = 1000000;
    FakeLayout layout;
    const auto events = TranslateKeyScript(Text(count, '{'), layout.Layout());
    ASSERT_EQ(events.size(), count * 4);
    ASSERT_EQ(layout.asked.size(), count);
    // Each "{" is Shift + VK_OEM_4, its scan codes those of the layout.
    const std::vector<KeyEvent> brace(events.begin(), events.begin() + 4);
    EXPECT_EQ(DescribeWithScanCodes(brace), "+10/2A +DB/1A -DB/1A -10/2A");
    size_t mismatched = 0;
    for (size_t i = 0; i < events.size(); ++i) {
        mismatched += events[i] == brace[i % 4] ? 0 : 1;
    }
    EXPECT_EQ(mismatched, 0u);
    EXPECT_EQ(std::count(layout.asked.begin(), layout.asked.end(), U'{'),
              static_cast<std::ptrdiff_t>(count));
}

TEST(TranslateKeyScript, TokensBeforeALongRunOfOpenBracesKeepTheirMeaning) {
    FakeLayout layout;
    const auto events =
        TranslateKeyScript("{ENTER}{{}x" + Text(100000, '{') + "y", layout.Layout());
    // Enter, the unknown token "{", x, then every brace and y typed.
    ASSERT_EQ(events.size(), 2 + 2 + 100000 * 4 + 2);
    EXPECT_EQ(Describe({events.begin(), events.begin() + 8}), "+0D -0D +58 -58 +10 +DB -DB -10");
    EXPECT_EQ(Describe({events.end() - 2, events.end()}), "+59 -59");
}

}  // namespace
