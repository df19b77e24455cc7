#include "keys/key_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <set>
#include <utility>

#include "keys/virtual_keys.h"
#include "sequence_match.h"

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

// The words of a table's events: "+11 +41 -41" -> {"+11", "+41", "-41"}.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find(' ', start), text.size());
        if (end > start) {
            words.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return words;
}

// The events against a table's string of them, event by event, so that a failure names the
// first spurious, missing or different event ("event 2 (spurious): "-10"").
testing::AssertionResult EventsAre(const std::vector<KeyEvent>& events,
                                   const std::string& expected) {
    return SequenceMatches(Words(Describe(events)), Words(expected), "event");
}

testing::AssertionResult EventsWithScanCodesAre(const std::vector<KeyEvent>& events,
                                                const std::string& expected) {
    return SequenceMatches(Words(DescribeWithScanCodes(events)), Words(expected), "event");
}

// A layout in the VkKeyScanExW format, built like a US keyboard plus a few keys from others,
// that records its lookups. Characters it does not list have no key (-1). Its scan codes are
// those of a US keyboard for the keys it lists; other keys have scan code 0.
struct FakeLayout {
    std::map<char32_t, short> keys;
    std::map<uint8_t, uint16_t> scans;
    std::set<uint8_t> deadKeys;  // virtual keys whose MAPVK_VK_TO_CHAR answer has the top bit
    std::vector<char32_t> asked;
    std::map<uint8_t, int> scansAsked;
    std::map<uint8_t, int> charsOfKeyAsked;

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
            {0x2E, 0x53}, {0xBA, 0x27}, {0xBC, 0x33}, {0xDB, 0x1A}, {0xDD, 0x1B}, {0x14, 0x3A},
            {0xA5, 0x38}, {0xDC, 0x29},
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
                    ++scansAsked[keyCode];
                    auto found = scans.find(keyCode);
                    return found == scans.end() ? uint16_t{0} : found->second;
                },
                [this](uint8_t keyCode) {
                    ++charsOfKeyAsked[keyCode];
                    return deadKeys.count(keyCode) != 0 ? 0x8000005Eu : uint32_t{keyCode};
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
        EXPECT_TRUE(EventsAre(TranslateKeyScript(c.script, layout.Layout()), c.events));
    }
}

TEST(TranslateKeyScript, EmptyScriptGivesNoEventsAndAsksNothing) {
    FakeLayout layout;
    EXPECT_TRUE(TranslateKeyScript("", layout.Layout()).empty());
    EXPECT_TRUE(layout.asked.empty());
}

// A layout that names every key by its place in NamedKey (code = place + 1) and has no key
// for any character: what a token sends can be read back as named keys.
struct NamedKeysLayout {
    std::vector<char32_t> asked;

    KeyLayout Layout() {
        KeyLayout layout;
        layout.KeyOfChar = [this](char32_t ch) {
            asked.push_back(ch);
            return CharKey{};
        };
        layout.CodeOfName = [](NamedKey key) {
            return static_cast<uint8_t>(1 + static_cast<int>(key));
        };
        return layout;
    }
};

// Each token sends named keys only and asks the layout for no character: a modifier token
// presses or releases its modifier alone, every other token presses and releases one key.
// Which Windows key each one is, with its scan code and extended flag, the Win32 test shows
// at a window.
TEST(TranslateKeyScript, TokensSendTheirNamedKeysAndAskForNoCharacter) {
    const uint8_t shift = 1 + static_cast<int>(NamedKey::Shift);
    const uint8_t ctrl = 1 + static_cast<int>(NamedKey::Ctrl);
    const uint8_t alt = 1 + static_cast<int>(NamedKey::Alt);
    const std::map<Text, std::pair<uint8_t, KeyDirection>> modifiers = {
        {"Shift", {shift, KeyDirection::Press}},      {"SHIFTDOWN", {shift, KeyDirection::Press}},
        {"SHIFTUP", {shift, KeyDirection::Release}},  {"Ctrl", {ctrl, KeyDirection::Press}},
        {"CONTROLDOWN", {ctrl, KeyDirection::Press}}, {"CONTROLUP", {ctrl, KeyDirection::Release}},
        {"Alt", {alt, KeyDirection::Press}},          {"ALTDOWN", {alt, KeyDirection::Press}},
        {"ALTUP", {alt, KeyDirection::Release}},
    };
    std::set<uint8_t> keysOfOtherTokens;
    for (const Text& name : KeyTokenNames()) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(IsKeyToken(name));
        NamedKeysLayout layout;
        const std::vector<KeyEvent> events = TranslateKeyScript("{" + name + "}", layout.Layout());
        EXPECT_TRUE(layout.asked.empty());
        const auto modifier = modifiers.find(name);
        if (modifier != modifiers.end()) {
            ASSERT_EQ(events.size(), 1u);
            EXPECT_EQ(events[0].KeyCode, modifier->second.first);
            EXPECT_EQ(events[0].Direction, modifier->second.second);
        } else {
            ASSERT_EQ(events.size(), 2u);
            EXPECT_EQ(events[0].Direction, KeyDirection::Press);
            EXPECT_EQ(events[1].Direction, KeyDirection::Release);
            EXPECT_EQ(events[0].KeyCode, events[1].KeyCode);
            EXPECT_NE(events[0].KeyCode, shift);
            EXPECT_NE(events[0].KeyCode, ctrl);
            EXPECT_NE(events[0].KeyCode, alt);
            keysOfOtherTokens.insert(events[0].KeyCode);
        }
    }
    // No two tokens send the same key but ENTER and RETURN.
    EXPECT_EQ(keysOfOtherTokens.size(), KeyTokenNames().size() - modifiers.size() - 1);
    NamedKeysLayout layout;
    EXPECT_EQ(TranslateKeyScript("{ENTER}", layout.Layout()),
              TranslateKeyScript("{RETURN}", layout.Layout()));
}

// A key the layout does not name sends nothing; the rest of the script goes on.
TEST(TranslateKeyScript, AKeyTheLayoutDoesNotNameIsLeftOut) {
    FakeLayout fake;
    KeyLayout layout = fake.Layout();
    layout.CodeOfName = [](NamedKey key) {
        return key == NamedKey::F5 ? uint8_t{0} : VirtualKeyOfName(key);
    };
    EXPECT_TRUE(EventsAre(TranslateKeyScript("{F5}a{F6}", layout), "+41 -41 +75 -75"));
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
        {"AltGr character: left Ctrl, then right Alt with the E0 prefix", "@",
         "+11/1D +A5/38x +51/10 -51/10 -A5/38x -11/1D"},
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
        EXPECT_TRUE(
            EventsWithScanCodesAre(TranslateKeyScript(c.script, layout.Layout()), c.events));
    }
    // A layout known only by its characters gives scan code 0.
    FakeLayout layout;
    VirtualKeyLookups charactersOnly = layout.Lookups();
    charactersOnly.ScanCode = nullptr;
    EXPECT_TRUE(
        EventsWithScanCodesAre(TranslateKeyScript("a{UP}", VirtualKeyLayout(charactersOnly)),
                               "+41/00 -41/00 +26/00x -26/00x"));
}

TEST(FinalReleases, AltCtrlThenShiftComeUpWithTheirScanCodes) {
    FakeLayout layout;
    EXPECT_TRUE(EventsWithScanCodesAre(FinalReleases(layout.Layout()), "-12/38 -11/1D -10/2A"));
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
        // Shift held back alone; Ctrl and right Alt of an AltGr character are pressed.
        {"{Shift})@", "+10 +30 -30 +11 +A5 +51 -51 -A5 -11"},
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
        {"@", "+11 +A5 +51 -51 -A5 -11"},  // AltGr: Ctrl, right Alt, released in reverse
        {"\x1D", "+11 +DD -DD -11"},       // Ctrl alone
        {"\xC2\xB5", "+12 +4D -4D -12"},   // Alt alone
        {"~", "+u007E -u007E"},            // no key on the layout: Unicode input, no modifiers
        {"\xC3\xA9", "+32 -32"},
    });
}

// A Shift pressed for a character stays down while the characters right after it need Shift
// as well, and comes up before anything else: another character, a character event, a token,
// the end.
TEST(TranslateKeyScript, AShiftForCharactersStaysDownAcrossTheCharactersThatNeedIt) {
    ExpectTranslations({
        {"AB", "+10 +41 -41 +42 -42 -10"},
        {"ABc", "+10 +41 -41 +42 -42 -10 +43 -43"},
        {"A)(", "+10 +41 -41 +30 -30 +39 -39 -10"},  // capitals and shifted signs alike
        {"aBCd", "+41 -41 +10 +42 -42 +43 -43 -10 +44 -44"},
        // A character that needs other modifiers and no Shift: Shift up before them.
        {"A@B", "+10 +41 -41 -10 +11 +A5 +51 -51 -A5 -11 +10 +42 -42 -10"},
        // A character event goes with no Shift of ours down.
        {"A\xE2\x80\x94"
         "B",
         "+10 +41 -41 -10 +u2014 -u2014 +10 +42 -42 -10"},
        // Tokens see Shift as the script left it.
        {"A{ENTER}B", "+10 +41 -41 -10 +0D -0D +10 +42 -42 -10"},
        {"AB{SHIFTDOWN}C{SHIFTUP}", "+10 +41 -41 +42 -42 -10 +10 +43 -43 -10"},
        {"A{Ctrl}B{CONTROLUP}", "+10 +41 -41 -10 +11 +10 +42 -42 -10 -11"},
        // While a token holds Shift, no Shift of the characters' own goes down or up.
        {"{Shift}AB{SHIFTUP}C", "+10 +41 -41 +42 -42 -10 +10 +43 -43 -10"},
    });
}

TEST(TranslateKeyScript, AsksTheLayoutOncePerCharacterWithItsCodePoint) {
    FakeLayout layout;
    // e acute, Zhe, an emoji, an invalid byte (U+FFFD).
    TranslateKeyScript("a{ENTER}\xC3\xA9{Shift}}\xD0\x96\xF0\x9F\x98\x80\xFFz", layout.Layout());
    EXPECT_TRUE(SequenceMatches(layout.asked, {'a', 0xE9, '}', 0x416, 0x1F600, 0xFFFD, 'z'},
                                "character asked"));
}

TEST(TranslateKeyScript, CharactersWithoutAKeyAreSentAsUnicodeInputInOrder) {
    ExpectTranslations({
        {"\xC3\xA9", "+32 -32"},                      // e acute: the layout's key
        {"\xE2\x82\xAC", "+11 +A5 +45 -45 -A5 -11"},  // euro sign on AltGr+E
        {"\xD0\x96", "+10 +BA -BA -10"},              // Zhe with Shift
        {"\xE2\x80\x94", "+u2014 -u2014"},            // em dash: no key
        {"\xC3\xBC", "+u00FC -u00FC"},                // u umlaut: no key
        // An emoji is beyond U+FFFF: one character event all the same.
        {"\xF0\x9F\x98\x80", "+u1F600 -u1F600"},
        {"\xF4\x8F\xBF\xBF", "+u10FFFF -u10FFFF"},  // the last code point
        {"J\xC3\xBCrg \xE2\x80\x94 5 \xE2\x82\xAC\xF0\x9F\x98\x80!",
         "+10 +4A -4A -10 +u00FC -u00FC +52 -52 +47 -47 +20 -20 +u2014 -u2014 +20 -20 +35 -35 "
         "+20 -20 +11 +A5 +45 -45 -A5 -11 +u1F600 -u1F600 +10 +31 -31 -10"},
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
        EXPECT_TRUE(EventsAre(events, "+58 -58"));
        EXPECT_TRUE(SequenceMatches(layout.asked, {'x'}, "character asked"));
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
         "+0D -0D +58 -58 +10 +DB -DB +45 -45 +4E -4E +54 -54 +45 -45 +52 -52 -10"},
        {"{{", "+10 +DB -DB +DB -DB -10"},
        {"{Shift}{a", "+10 +DB -DB +41 -41"},
    });
}

TEST(TranslateKeyScript, AMillionOpenBracesAreAMillionPlainCharacters) {
    const size_t count = 1000000;
    FakeLayout layout;
    const auto events = TranslateKeyScript(Text(count, '{'), layout.Layout());
    ASSERT_EQ(layout.asked.size(), count);
    // Each "{" is Shift + VK_OEM_4, its scan codes those of the layout: a press and release of
    // VK_OEM_4 each, inside a Shift that goes down once and comes up at the end of each batch.
    ASSERT_GE(events.size(), 4u);
    const std::vector<KeyEvent> first(events.begin(), events.begin() + 3);
    EXPECT_TRUE(EventsWithScanCodesAre(first, "+10/2A +DB/1A -DB/1A"));
    EXPECT_TRUE(EventsWithScanCodesAre({events.end() - 1, events.end()}, "-10/2A"));
    size_t braces = 0;
    size_t mismatched = 0;
    bool shiftDown = false;
    for (const KeyEvent& event : events) {
        if (event == first[0] || event == events.back()) {
            mismatched += (event == first[0]) == shiftDown ? 1 : 0;  // down, up, down, ...
            shiftDown = event == first[0];
            continue;
        }
        mismatched += event == first[1 + braces % 2] && shiftDown ? 0 : 1;
        ++braces;
    }
    EXPECT_EQ(mismatched, 0u);
    EXPECT_EQ(braces, count * 2);
    EXPECT_LE(events.size(), count * 2 + 2 * (count * 2 / kKeyBatchLimit + 1));
    EXPECT_EQ(std::count(layout.asked.begin(), layout.asked.end(), U'{'),
              static_cast<std::ptrdiff_t>(count));
}

TEST(TranslateKeyScript, TokensBeforeALongRunOfOpenBracesKeepTheirMeaning) {
    FakeLayout layout;
    const auto events =
        TranslateKeyScript("{ENTER}{{}x" + Text(100000, '{') + "y", layout.Layout());
    // Enter, the unknown token "{", x, then every brace and y typed.
    ASSERT_GE(events.size(), 2 + 2 + 100000 * 2 + 2 + 2);
    EXPECT_TRUE(
        EventsAre({events.begin(), events.begin() + 9}, "+0D -0D +58 -58 +10 +DB -DB +DB -DB"));
    EXPECT_TRUE(EventsAre({events.end() - 5, events.end()}, "+DB -DB -10 +59 -59"));
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const KeyEvent& e) {
                                return e.KeyCode == 0xDB && e.Direction == KeyDirection::Press;
                            }),
              100000);
}

// --- the keyboard as users have it ----------------------------------------------------------

struct KeyboardCase {
    const char* what;
    Text script;
    std::string events;
};

void ExpectOn(FakeLayout& fake, const KeyboardState& keyboard,
              const std::vector<KeyboardCase>& cases, bool withScanCodes = false) {
    for (const KeyboardCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<KeyEvent> events = TranslateKeyScript(c.script, fake.Layout(), keyboard);
        EXPECT_TRUE(withScanCodes ? EventsWithScanCodesAre(events, c.events)
                                  : EventsAre(events, c.events));
    }
}

TEST(TranslateKeyScript, WithCapsLockOnTheEventsAreFramedByCapsLockToggles) {
    FakeLayout layout;
    KeyboardState capsLock;
    capsLock.CapsLockOn = true;
    ExpectOn(
        layout, capsLock,
        {
            {"letters in their own case", "Hi",
             "+14/3A -14/3A +10/2A +48/23 -48/23 -10/2A +49/17 -49/17 +14/3A -14/3A"},
            {"character events stay as they are", "\xE2\x80\x94",
             "+14/3A -14/3A +u2014 -u2014 +14/3A -14/3A"},
            {"tokens inside the frame", "{ENTER}", "+14/3A -14/3A +0D/1C -0D/1C +14/3A -14/3A"},
            {"nothing to type: no toggle", "", ""},
            {"only an unknown token: no toggle", "{NOPE}", ""},
        },
        true);
    ExpectOn(layout, KeyboardState{},
             {{"Caps Lock off: no toggle", "Hi", "+10/2A +48/23 -48/23 -10/2A +49/17 -49/17"}},
             true);
}

// The Caps Lock frame under both ways of turning Caps Lock off: with the Caps Lock key (a
// second press turns it off) and with Shift (a Caps Lock press only turns it on). Either way
// the frame closes with Caps Lock, which turns it on again.
TEST(TranslateKeyScript, TheCapsLockFrameOpensWithTheKeyThatTurnsCapsLockOff) {
    struct Case {
        const char* what;
        Text script;
        std::string capsLockTurnsOff;
        std::string shiftTurnsOff;
    } const cases[] = {
        {"small letters", "hello",
         "+14/3A -14/3A +48/23 -48/23 +45/12 -45/12 +4C/26 -4C/26 +4C/26 -4C/26 +4F/18 -4F/18 "
         "+14/3A -14/3A",
         "+10/2A -10/2A +48/23 -48/23 +45/12 -45/12 +4C/26 -4C/26 +4C/26 -4C/26 +4F/18 -4F/18 "
         "+14/3A -14/3A"},
        {"a capital, a space and a digit", "Hello 1",
         "+14/3A -14/3A +10/2A +48/23 -48/23 -10/2A +45/12 -45/12 +4C/26 -4C/26 +4C/26 -4C/26 "
         "+4F/18 -4F/18 +20/39 -20/39 +31/02 -31/02 +14/3A -14/3A",
         "+10/2A -10/2A +10/2A +48/23 -48/23 -10/2A +45/12 -45/12 +4C/26 -4C/26 +4C/26 -4C/26 "
         "+4F/18 -4F/18 +20/39 -20/39 +31/02 -31/02 +14/3A -14/3A"},
        {"Shift held by the script", "{SHIFTDOWN}ab{SHIFTUP}c",
         "+14/3A -14/3A +10/2A +41/1E -41/1E +42/30 -42/30 -10/2A +43/2E -43/2E +14/3A -14/3A",
         "+10/2A -10/2A +10/2A +41/1E -41/1E +42/30 -42/30 -10/2A +43/2E -43/2E +14/3A -14/3A"},
        {"Shift still held at the end", "{SHIFTDOWN}a",
         "+14/3A -14/3A +10/2A +41/1E -41/1E +14/3A -14/3A",
         "+10/2A -10/2A +10/2A +41/1E -41/1E +14/3A -14/3A"},
        {"a token alone", "{ENTER}", "+14/3A -14/3A +0D/1C -0D/1C +14/3A -14/3A",
         "+10/2A -10/2A +0D/1C -0D/1C +14/3A -14/3A"},
        {"nothing to type: no frame", "", "", ""},
        {"only an unknown token: no frame", "{NOPE}", "", ""},
    };
    for (const bool shift : {false, true}) {
        SCOPED_TRACE(shift ? "Shift turns Caps Lock off" : "Caps Lock turns itself off");
        KeyboardState keyboard;
        keyboard.CapsLockOn = true;
        keyboard.ShiftTurnsCapsLockOff = shift;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            FakeLayout layout;
            EXPECT_EQ(
                DescribeWithScanCodes(TranslateKeyScript(c.script, layout.Layout(), keyboard)),
                shift ? c.shiftTurnsOff : c.capsLockTurnsOff);
        }
    }
    // With Caps Lock off there is nothing to turn off, whoever would turn it off.
    KeyboardState off;
    off.ShiftTurnsCapsLockOff = true;
    FakeLayout layout;
    ExpectOn(
        layout, off,
        {
            {"Caps Lock off: no frame", "Hello", "+10 +48 -48 -10 +45 -45 +4C -4C +4C -4C +4F -4F"},
            {"Caps Lock off, Shift held: no frame", "{SHIFTDOWN}a{SHIFTUP}", "+10 +41 -41 -10"},
        });
}

// A layout whose circumflex key (VK_OEM_5) is dead: ^ on it, and the degree sign with Shift.
FakeLayout DeadCircumflexLayout() {
    FakeLayout layout;
    layout.keys['^'] = 0xDC;
    layout.keys[0xB0] = 0x1DC;
    layout.deadKeys.insert(0xDC);
    return layout;
}

TEST(TranslateKeyScript, CharactersOnADeadKeyAreCharacterEvents) {
    FakeLayout dead = DeadCircumflexLayout();
    ExpectOn(dead, KeyboardState{},
             {
                 {"a circumflex before a letter stays a circumflex", "^e", "+u005E -u005E +45 -45"},
                 {"every character of that key", "\xC2\xB0", "+u00B0 -u00B0"},
                 {"the other keys keep theirs", "a)", "+41 -41 +10 +30 -30 -10"},
             });
    FakeLayout live = DeadCircumflexLayout();
    live.deadKeys.clear();
    ExpectOn(live, KeyboardState{}, {{"the same key, not dead", "^", "+DC -DC"}});
    // Whether a key is dead is asked once per virtual key.
    FakeLayout asked = DeadCircumflexLayout();
    TranslateKeyScript("^^a^a\xC2\xB0", asked.Layout());
    EXPECT_EQ(asked.charsOfKeyAsked, (std::map<uint8_t, int>{{0xDC, 1}, {0x41, 1}}));
}

TEST(TranslateKeyScript, AltGrIsCtrlWithRightAltAndTokensHoldTheirModifiers) {
    FakeLayout layout;
    layout.keys[0x2C6] = 0x851;   // Kana + Q
    layout.keys[0x2C7] = 0x1051;  // an OEM shift state + Q
    layout.keys[0x2C8] = 0x2151;  // another OEM state with Shift
    ExpectOn(
        layout, KeyboardState{},
        {
            {"AltGr @", "@", "+11/1D +A5/38x +51/10 -51/10 -A5/38x -11/1D"},
            {"Ctrl held: right Alt alone, Ctrl stays down to its release", "{Ctrl}@{CONTROLUP}",
             "+11/1D +A5/38x +51/10 -51/10 -A5/38x -11/1D"},
            {"Alt held: Ctrl alone", "{Alt}@{ALTUP}", "+12/38 +11/1D +51/10 -51/10 -11/1D -12/38"},
            {"both held: the key alone", "{Ctrl}{Alt}@", "+11/1D +12/38 +51/10 -51/10"},
            {"Shift held with AltGr", "{Shift}{Ctrl}@",
             "+10/2A +11/1D +A5/38x +51/10 -51/10 -A5/38x"},
            {"Ctrl alone, held", "{Ctrl}\x1D", "+11/1D +DD/1B -DD/1B"},
            {"Alt alone, held", "{Alt}\xC2\xB5", "+12/38 +4D/32 -4D/32"},
            {"Kana shift state: a character event", "\xCB\x86", "+u02C6 -u02C6"},
            {"OEM shift state: a character event", "\xCB\x87", "+u02C7 -u02C7"},
            {"OEM state with Shift: a character event", "\xCB\x88", "+u02C8 -u02C8"},
        },
        true);
}

// An X11-like layout: X keycodes, no scan codes, a level-3 key that works alone.
TEST(TranslateKeyScript, WhereAltGrWorksAloneItIsPressedAloneWhateverTheTokensHold) {
    KeyLayout layout;
    layout.KeyOfChar = [](char32_t ch) {
        if (ch == 'q') {
            return CharKey{24, 0, false};
        }
        if (ch == '@') {
            return CharKey{24, kModifierCtrl | kModifierAlt, false};
        }
        if (ch == 0x2126) {  // the ohm sign on Shift + level 3
            return CharKey{24, kModifierShift | kModifierCtrl | kModifierAlt, false};
        }
        return CharKey{};
    };
    layout.CodeOfName = [](NamedKey key) {
        switch (key) {
            case NamedKey::Shift:
                return uint8_t{50};
            case NamedKey::Ctrl:
                return uint8_t{37};
            case NamedKey::Alt:
                return uint8_t{64};
            case NamedKey::AltGr:
                return uint8_t{92};
            default:
                return uint8_t{0};
        }
    };
    const struct {
        const char* what;
        Text script;
        std::string events;
    } cases[] = {
        {"level 3", "@", "+5C +18 -18 -5C"},
        {"Ctrl held", "{Ctrl}@", "+25 +5C +18 -18 -5C"},
        {"Alt held", "{Alt}@", "+40 +5C +18 -18 -5C"},
        {"Shift and level 3", "\xE2\x84\xA6", "+32 +5C +18 -18 -5C -32"},
        {"a token whose key the layout lacks sends nothing", "{ENTER}q", "+18 -18"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(EventsAre(TranslateKeyScript(c.script, layout), c.events));
    }
}

// A Cyrillic layout: Cyrillic letters on the letter keys, no Latin letters and, made up for
// the digit rule, no digits either.
FakeLayout CyrillicLayout() {
    FakeLayout layout;
    for (char c = 'a'; c <= 'z'; ++c) {
        layout.keys.erase(static_cast<char32_t>(c));
        layout.keys.erase(static_cast<char32_t>(c - 'a' + 'A'));
    }
    for (char c = '0'; c <= '9'; ++c) {
        layout.keys.erase(static_cast<char32_t>(c));
    }
    layout.keys[0x444] = 0x41;   // small ef on A
    layout.keys[0x441] = 0x43;   // small es on C
    layout.keys[0x421] = 0x143;  // capital Es on Shift + C
    return layout;
}

TEST(TranslateKeyScript, ShortcutsOnALayoutWithoutLatinLettersUseTheLetterKeys) {
    FakeLayout cyrillic = CyrillicLayout();
    ExpectOn(
        cyrillic, KeyboardState{},
        {
            {"Ctrl+C", "{Ctrl}c{CONTROLUP}", "+11 +43 -43 -11"},
            {"Ctrl+A then a Cyrillic letter", "{Ctrl}a{CONTROLUP}\xD1\x84",
             "+11 +41 -41 -11 +41 -41"},
            {"Alt+F", "{Alt}f{ALTUP}", "+12 +46 -46 -12"},
            {"a capital gets Shift", "{Ctrl}C", "+11 +10 +43 -43 -10"},
            {"unless Shift is held", "{Ctrl}{Shift}C", "+11 +10 +43 -43"},
            {"a digit", "{Ctrl}7", "+11 +37 -37"},
            {"a Cyrillic letter keeps its key", "{Ctrl}\xD1\x81", "+11 +43 -43"},
            {"a letter that is not ASCII stays a character", "{Ctrl}\xC3\xBC", "+11 +u00FC -u00FC"},
            {"without Ctrl or Alt: a character", "c", "+u0063 -u0063"},
            {"Shift makes no shortcut: the character comes out as its capital", "{Shift}c",
             "+10 +u0043 -u0043"},
            {"letters without a key stay capitals while Shift is held, and only then",
             "{Shift}ab\xC3\xBC{SHIFTUP}a",
             "+10 +u0041 -u0041 +u0042 -u0042 +u00DC -u00DC -10 +u0061 -u0061"},
            {"what has no capital stays as it is under Shift", "{Shift}~\xC3\x9F",
             "+10 +u007E -u007E +u00DF -u00DF"},
            {"after Ctrl is up: a character again", "{Ctrl}c{CONTROLUP}c",
             "+11 +43 -43 -11 +u0063 -u0063"},
            {"punctuation stays a character", "{Ctrl}~", "+11 +u007E -u007E"},
        });
    // On a Latin layout the letters keep their own keys, as before.
    FakeLayout latin;
    ExpectOn(latin, KeyboardState{}, {{"Latin Ctrl+C", "{Ctrl}c{CONTROLUP}", "+11 +43 -43 -11"}});
    // A layout that names no letter key types the letter as a character.
    FakeLayout noLetterKeys = CyrillicLayout();
    KeyLayout unnamed = noLetterKeys.Layout();
    unnamed.CodeOfName = [](NamedKey key) {
        return key == NamedKey::C || key == NamedKey::X ? uint8_t{0} : VirtualKeyOfName(key);
    };
    EXPECT_TRUE(EventsAre(TranslateKeyScript("{Ctrl}c", unnamed), "+11 +u0063 -u0063"));
    // So does a letter or digit token whose key the layout lacks: small, whatever Shift does.
    for (const auto& c : std::vector<std::pair<Text, std::string>>{
             {"{Ctrl}{X}{CONTROLUP}", "+11 +u0078 -u0078 -11"},
             {"{Ctrl}{Shift}{X}", "+11 +10 +u0078 -u0078"},
             {"{Ctrl}{A}", "+11 +41 -41"},
         }) {
        EXPECT_TRUE(EventsAre(TranslateKeyScript(c.first, unnamed), c.second)) << c.first;
    }
}

TEST(TranslateKeyScript, TheLastCodePointOfTheFirstPlaneIsOneCharacter) {
    ExpectTranslations(
        {{"\xEF\xBF\xBF", "+uFFFF -uFFFF"}, {"\xF0\x90\x80\x80", "+u10000 -u10000"}});
}

TEST(TranslateKeyScript, AsksForTheScanCodeOfEachKeyOnce) {
    FakeLayout layout;
    TranslateKeyScript("aaAA{ENTER}{ENTER}@@{Shift}A{SHIFTUP}", layout.Layout());
    EXPECT_EQ(
        layout.scansAsked,
        (std::map<uint8_t, int>{{0x0D, 1}, {0x10, 1}, {0x11, 1}, {0x41, 1}, {0x51, 1}, {0xA5, 1}}));
    FinalReleases(layout.Layout());
}

TEST(TranslateKeyScriptInBatches, GivesTheEventsInOrderInBatchesThatKeepACharactersKeysTogether) {
    struct Case {
        const char* what;
        Text script;
        bool capsLock;
        size_t limit;
        std::vector<std::string> batches;
    } const cases[] = {
        {"one event a batch: each character whole",
         "aB{ENTER}",
         false,
         1,
         {"+41 -41", "+10 +42 -42 -10", "+0D -0D"}},
        {"full batches", "abcde", false, 4, {"+41 -41 +42 -42", "+43 -43 +44 -44", "+45 -45"}},
        {"no batch ends with the capitals' Shift down",
         "ABC",
         false,
         4,
         {"+10 +41 -41 +42 -42 -10", "+10 +43 -43 -10"}},
        {"the Caps Lock frame opens the first and closes the last",
         "ab",
         true,
         4,
         {"+14 -14 +41 -41", "+42 -42 +14 -14"}},
        {"a limit of 0 counts as 1", "ab", false, 0, {"+41 -41", "+42 -42"}},
        {"nothing to send: no batch", "{NOPE}", false, 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeLayout layout;
        KeyboardState keyboard;
        keyboard.CapsLockOn = c.capsLock;
        std::vector<std::string> batches;
        TranslateKeyScriptInBatches(
            c.script, layout.Layout(), keyboard, c.limit,
            [&batches](const std::vector<KeyEvent>& batch) { batches.push_back(Describe(batch)); });
        EXPECT_TRUE(SequenceMatches(batches, c.batches, "batch"));
    }
    // A long script: every batch within its bound, all of them the whole translation.
    FakeLayout layout;
    const Text script = Text(30000, 'a') + "{ENTER}" + Text(30000, 'B');
    std::vector<KeyEvent> joined;
    size_t largest = 0;
    TranslateKeyScriptInBatches(script, layout.Layout(), KeyboardState{}, kKeyBatchLimit,
                                [&](const std::vector<KeyEvent>& batch) {
                                    largest = std::max(largest, batch.size());
                                    joined.insert(joined.end(), batch.begin(), batch.end());
                                });
    EXPECT_LE(largest, kKeyBatchLimit + 4);
    EXPECT_GE(largest, kKeyBatchLimit);
    FakeLayout again;
    EXPECT_EQ(joined, TranslateKeyScript(script, again.Layout()));
}

}  // namespace
