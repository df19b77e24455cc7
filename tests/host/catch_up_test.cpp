/*
 * Checks where WithCatchUps inserts taps of a flush key into a run of key events and where it
 * marks a wait. A test writes the run as a string of signs, Events turns it into key events, and
 * Steps writes the result back as a string that is compared with the expected one. Two further
 * tests check which keys of a layout count as commands or shortcut modifiers, and which names
 * HandlesKeysOutOfOrder accepts.
 */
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

// Tab and Shift are in neither list, which is why "lTl" gets no wait and the wait in "ESl" comes
// from Enter alone.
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
                // Code 0 means no key, so this event and the next kind differ just in their
                // character: U+00E9 fits in 16 bits, U+1F389 does not.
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
                // Half a tap, so that the keys written before the matching v are pressed while
                // Ctrl is down.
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

// What the run does around each press of `signs`: F for a tap of the flush key, W for a wait,
// . for the press itself; and that the events of `signs` come out unchanged and in order
// around them, none of them a flush key's.
std::string Steps(const std::string& signs) {
    const std::vector<KeyEvent> events = Events(signs);
    const CaughtUpEvents caught = WithCatchUps(events, kKeys);
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function returns a
    // string. The loop therefore goes on after a wrong size and tests each index against the
    // vector's size before reading it.
    EXPECT_EQ(caught.FlushKey.size(), caught.Events.size());
    EXPECT_EQ(caught.WaitBefore.size(), caught.Events.size());
    std::string out;
    std::vector<KeyEvent> theRunsOwn;
    for (size_t i = 0; i < caught.Events.size(); ++i) {
        const KeyEvent& event = caught.Events[i];
        const bool press = event.Direction == KeyDirection::Press;
        if (i < caught.FlushKey.size() && caught.FlushKey[i]) {
            EXPECT_EQ(event.KeyCode, 0) << signs;
            EXPECT_EQ(event.Character, U'\0') << signs;
            // A flush press must have its release as the very next event, also marked as flush
            // key; otherwise the key would stay down while the run's own keys are typed.
            const bool tapBegins = press && i + 1 < caught.Events.size() &&
                                   caught.Events[i + 1].Direction == KeyDirection::Release &&
                                   caught.FlushKey[i + 1];
            EXPECT_TRUE(tapBegins || !press) << signs << ": a flush key press alone at " << i;
            out += press ? "F" : "";
            continue;
        }
        if (i < caught.WaitBefore.size() && caught.WaitBefore[i]) {
            EXPECT_TRUE(press) << signs << ": a wait before a release at " << i;
            out += 'W';
        }
        // Releases write nothing, so one tap is one dot: "l^lvl" has five signs, of which v is a
        // release, and gives four dots with a W before the last.
        out += press ? "." : "";
        theRunsOwn.push_back(event);
    }
    EXPECT_EQ(theRunsOwn, events) << signs;
    return out;
}

TEST(CatchUp, FlushesBeforeCharactersBeyondTheBasicPlaneAndWaitsAfterCommandKeys) {
    struct Case {
        const char* Name;
        const char* Signs;
        const char* Steps;
    };
    const Case cases[] = {
        {"letters and characters without a key go as they are", "llelT", "....."},
        {"a character beyond U+FFFF gets the flush key before it", "llpl", "..F.."},
        {"one after another, each", "lpp", ".F.F."},
        {"not the first key of the run", "pl", ".."},
        {"the key after Enter waits for Enter's command", "lElll", "..W..."},
        {"after Backspace too", "lBl", "..W."},
        {"a Shift after Enter waits in place of the letter it shifts", "ESl", ".W.."},
        {"Enter at the end: nothing after it to wait for", "llE", "..."},
        {"after Enter the wait serves a character beyond U+FFFF too", "Ep", ".W."},
        {"a key with Ctrl down is a shortcut", "l^lvl", "...W."},
        {"Ctrl alone is none", "l^vl", "..."},
        {"Tab is typed as a character", "lTl", "..."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Steps(c.Signs), c.Steps) << c.Name << " (" << c.Signs << ")";
    }
}

TEST(CatchUp, CommandKeysAreTheNamedKeysButTabAndTheModifiers) {
    KeyLayout layout;
    layout.KeyOfChar = [](char32_t) { return CharKey{}; };
    // Codes start at 100 so that a name of value 0 does not get code 0, which here says that the
    // layout has no such key.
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
    // Characters without a key carry code 0 too, so a 0 among the commands would match them as if
    // they were command keys.
    EXPECT_FALSE(holds(keys.Commands, 0)) << "a key the layout lacks";
    // Compared as a whole list, so Shift must be absent and Ctrl must come before Alt.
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
