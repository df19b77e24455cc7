#include "keys/catch_up.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const uint8_t kLetter = 38;
const uint8_t kEnter = 36;
const uint8_t kTab = 23;
const uint8_t kCtrl = 37;
const uint8_t kShift = 50;
const uint8_t kBackspace = 22;

const CatchUpKeys kKeys{{kBackspace, kEnter}, {kCtrl}};

void Tap(std::vector<KeyEvent>& events, uint8_t code, char32_t character = 0) {
    events.push_back({code, KeyDirection::Press, character});
    events.push_back({code, KeyDirection::Release, character});
}

// The events of a run written one sign each: l a letter on its key, e a character without a
// key below U+FFFF, p one beyond it (on a borrowed keycode, as the X11 typer types them), E
// Enter, B Backspace, T Tab, S a Shift tap, ^ and v Ctrl down and up.
std::vector<KeyEvent> Events(const std::string& signs) {
    std::vector<KeyEvent> events;
    for (const char sign : signs) {
        switch (sign) {
            case 'l':
                Tap(events, kLetter);
                break;
            case 'e':
                Tap(events, 0, U'\u00E9');
                break;
            case 'p':
                Tap(events, 0, U'\U0001F389');
                break;
            case 'E':
                Tap(events, kEnter);
                break;
            case 'B':
                Tap(events, kBackspace);
                break;
            case 'T':
                Tap(events, kTab);
                break;
            case 'S':
                Tap(events, kShift);
                break;
            case '^':
                events.push_back({kCtrl, KeyDirection::Press, 0});
                break;
            case 'v':
                events.push_back({kCtrl, KeyDirection::Release, 0});
                break;
            default:
                ADD_FAILURE() << "unknown sign " << sign;
        }
    }
    return events;
}

// For each press of `signs`, 1 when the run waits before it, 0 when not; and that it never
// waits before a release.
std::string Waits(const std::string& signs) {
    const std::vector<KeyEvent> events = Events(signs);
    const std::vector<bool> before = CatchUpBefore(events, kKeys);
    EXPECT_EQ(before.size(), events.size());
    std::string out;
    for (size_t i = 0; i < events.size() && i < before.size(); ++i) {
        if (events[i].Direction == KeyDirection::Press) {
            out += before[i] ? '1' : '0';
        } else {
            EXPECT_FALSE(before[i]) << signs << ": a release at " << i;
        }
    }
    return out;
}

TEST(CatchUp, WaitsBeforeCharactersBeyondTheBasicPlaneAndAfterCommandKeys) {
    struct Case {
        const char* Name;
        const char* Signs;
        const char* Waits;
    };
    const Case cases[] = {
        {"letters and characters without a key go in order", "llelT", "00000"},
        {"a character beyond U+FFFF waits for the characters before it", "llpl", "0010"},
        {"one after another, each waits", "lpp", "011"},
        {"the first key of the run never waits", "pl", "00"},
        {"the key after Enter waits for Enter's command", "lElll", "00100"},
        {"after Backspace too", "lBl", "001"},
        {"a Shift after Enter waits in place of the letter it shifts", "ESl", "010"},
        {"Enter at the end: nothing after it to wait", "llE", "000"},
        {"Enter then a character beyond U+FFFF waits once", "Ep", "01"},
        {"a key with Ctrl down is a shortcut", "l^lvl", "0001"},
        {"Ctrl alone is none", "l^vl", "000"},
        {"Tab is typed as a character", "lTl", "000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Waits(c.Signs), c.Waits) << c.Name << " (" << c.Signs << ")";
    }
}

TEST(CatchUp, CommandKeysAreTheNamedKeysButTabAndTheModifiers) {
    KeyLayout layout;
    layout.KeyOfChar = [](char32_t) { return CharKey{}; };
    layout.CodeOfName = [](NamedKey name) {
        return name == NamedKey::Insert ? uint8_t{0}
                                        : static_cast<uint8_t>(100 + static_cast<int>(name));
    };
    const CatchUpKeys keys = CatchUpKeysOfLayout(layout);
    const auto code = [](NamedKey name) {
        return static_cast<uint8_t>(100 + static_cast<int>(name));
    };
    const auto holds = [](const std::vector<uint8_t>& codes, uint8_t c) {
        return std::find(codes.begin(), codes.end(), c) != codes.end();
    };
    for (const NamedKey name : {NamedKey::Enter, NamedKey::Backspace, NamedKey::Delete,
                                NamedKey::Left, NamedKey::Escape, NamedKey::F12}) {
        EXPECT_TRUE(holds(keys.Commands, code(name))) << static_cast<int>(name);
    }
    for (const NamedKey name : {NamedKey::Tab, NamedKey::A, NamedKey::Digit0, NamedKey::Shift,
                                NamedKey::Ctrl, NamedKey::Alt}) {
        EXPECT_FALSE(holds(keys.Commands, code(name))) << static_cast<int>(name);
    }
    EXPECT_FALSE(holds(keys.Commands, 0)) << "a key the layout lacks";
    EXPECT_EQ(keys.ShortcutModifiers,
              (std::vector<uint8_t>{code(NamedKey::Ctrl), code(NamedKey::Alt)}));
}

TEST(CatchUp, OnlyWritersWindows) {
    EXPECT_TRUE(HandlesKeysOutOfOrder("libreoffice-writer"));
    EXPECT_FALSE(HandlesKeysOutOfOrder("Mousepad"));
    EXPECT_FALSE(HandlesKeysOutOfOrder("XTerm"));
    EXPECT_FALSE(HandlesKeysOutOfOrder(""));
}

}  // namespace
