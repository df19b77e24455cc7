#include "actions/key_script.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

namespace {

// Key events written compactly for tables and failure messages: "+11 +41 -41" is Ctrl down,
// A down, A up (hexadecimal virtual-key codes, + for a press, - for a release).
std::string Describe(const std::vector<KeyEvent>& events) {
    std::string out;
    for (const KeyEvent& e : events) {
        char item[8];
        std::snprintf(item, sizeof item, "%c%02X", e.Direction == KeyDirection::Press ? '+' : '-',
                      e.KeyCode);
        out += out.empty() ? "" : " ";
        out += item;
    }
    return out;
}

// A layout in the VkKeyScanExA format, built like a US keyboard plus a few keys from others,
// that counts its lookups. Characters it does not list have no key (-1).
struct FakeLayout {
    std::map<int, short> keys;
    std::vector<int> asked;

    FakeLayout() {
        for (char c = 'a'; c <= 'z'; ++c) {
            keys[c] = static_cast<short>(c - 'a' + 'A');
            keys[c - 'a' + 'A'] = static_cast<short>(0x100 | (c - 'a' + 'A'));
        }
        for (char c = '0'; c <= '9'; ++c) {
            keys[c] = c;
        }
        keys[' '] = 0x20;
        keys[')'] = 0x130;   // Shift + the 0 key
        keys['!'] = 0x131;   // Shift + the 1 key
        keys['('] = 0x139;   // Shift + the 9 key
        keys['{'] = 0x1DB;   // Shift + VK_OEM_4
        keys['}'] = 0x1DD;   // Shift + VK_OEM_6
        keys['@'] = 0x651;   // Ctrl + Alt + Q, as AltGr+Q on a German layout
        keys[0x1D] = 0x2DD;  // Ctrl + VK_OEM_6 (the control character GS)
        keys[0xB5] = 0x44D;  // Alt + M, a key reached with Alt alone
        keys[0xE9] = 0x32;   // e acute on the unshifted 2 key, as on a French layout
    }

    LayoutKeyLookup Lookup() {
        return [this](int ch) {
            asked.push_back(ch);
            auto found = keys.find(ch);
            return found == keys.end() ? static_cast<short>(-1) : found->second;
        };
    }
};

struct ScriptCase {
    Text script;
    std::string events;
};

void ExpectTranslations(const std::vector<ScriptCase>& cases) {
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE("script: " + c.script);
        FakeLayout layout;
        EXPECT_EQ(Describe(TranslateKeyScript(c.script, layout.Lookup())), c.events);
    }
}

TEST(TranslateKeyScript, EmptyScriptGivesNoEventsAndAsksNothing) {
    FakeLayout layout;
    EXPECT_TRUE(TranslateKeyScript("", layout.Lookup()).empty());
    EXPECT_TRUE(layout.asked.empty());
}

TEST(TranslateKeyScript, EveryTokenOfTheTableSendsItsKeyWithoutALayoutLookup) {
    enum Kind { Down, Up, Key };
    struct Row {
        const char* token;
        Kind kind;
        int keyCode;
    } const table[] = {
        {"ALTDOWN", Down, 0x12},
        {"Alt", Down, 0x12},
        {"ALTUP", Up, 0x12},
        {"BACKSPACE", Key, 0x08},
        {"CONTROLDOWN", Down, 0x11},
        {"Ctrl", Down, 0x11},
        {"CONTROLUP", Up, 0x11},
        {"DELETE", Key, 0x2E},
        {"DOWN", Key, 0x28},
        {"END", Key, 0x23},
        {"ENTER", Key, 0x0D},
        {"T", Key, 0x54},
        {"A", Key, 0x41},
        {"D", Key, 0x44},
        {"X", Key, 0x58},
        {"V", Key, 0x56},
        {"F1", Key, 0x70},
        {"F2", Key, 0x71},
        {"F3", Key, 0x72},
        {"F4", Key, 0x73},
        {"F5", Key, 0x74},
        {"F6", Key, 0x75},
        {"F7", Key, 0x76},
        {"F8", Key, 0x77},
        {"F9", Key, 0x78},
        {"F10", Key, 0x79},
        {"F11", Key, 0x7A},
        {"F12", Key, 0x7B},
        {"ESCAPE", Key, 0x1B},
        {"HOME", Key, 0x24},
        {"INSERT", Key, 0x2D},
        {"LEFT", Key, 0x25},
        {"PAGEDOWN", Key, 0x22},
        {"PAGEUP", Key, 0x21},
        {"PRINTSCREEN", Key, 0x2C},
        {"RETURN", Key, 0x0D},
        {"RIGHT", Key, 0x27},
        {"SHIFTDOWN", Down, 0x10},
        {"Shift", Down, 0x10},
        {"SHIFTUP", Up, 0x10},
        {"TAB", Key, 0x09},
        {"UP", Key, 0x26},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.token);
        FakeLayout layout;
        const auto events = TranslateKeyScript(Text("{") + row.token + "}", layout.Lookup());
        std::vector<KeyEvent> expected;
        const auto code = static_cast<uint8_t>(row.keyCode);
        if (row.kind != Up) {
            expected.push_back({code, KeyDirection::Press});
        }
        if (row.kind != Down) {
            expected.push_back({code, KeyDirection::Release});
        }
        EXPECT_EQ(Describe(events), Describe(expected));
        EXPECT_TRUE(layout.asked.empty());
    }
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
        {"\xB5", "+12 +4D -4D -12"},       // Alt alone
        {"~", "+FF -FF"},                  // no key on the layout: 0xFF, no modifiers
        {"\xE9", "+32 -32"},
    });
}

TEST(TranslateKeyScript, AsksTheLayoutOncePerCharacterWithTheByteAsUnsigned) {
    FakeLayout layout;
    TranslateKeyScript("a{ENTER}\xE9{Shift}}", layout.Lookup());
    EXPECT_EQ(layout.asked, (std::vector<int>{'a', 0xE9, '}'}));
}

TEST(TranslateKeyScript, TokensAreCaseSensitiveAndWhole) {
    // None of these is in the table: each sends nothing, and what follows is typed.
    const char* const notTokens[] = {"enter",     "Enter",  "CTRL",   "ALT", "SHIFT",
                                     "alt",       " ENTER", "ENTER ", "F13", "ctrl",
                                     "ShiftDown", "a",      "ENTERX", "Tab", ""};
    for (const char* token : notTokens) {
        SCOPED_TRACE(std::string("{") + token + "}");
        FakeLayout layout;
        const auto events = TranslateKeyScript(Text("{") + token + "}x", layout.Lookup());
        EXPECT_EQ(Describe(events), "+58 -58");
        EXPECT_EQ(layout.asked, std::vector<int>{'x'});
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

TEST(TranslateKeyScript, EndsOnLongScriptsOfOpenBraces) {
    FakeLayout layout;
    const auto events = TranslateKeyScript(Text(5000, '{'), layout.Lookup());
    EXPECT_EQ(events.size(), 5000u * 4);
    EXPECT_EQ(layout.asked.size(), 5000u);
}

}  // namespace
