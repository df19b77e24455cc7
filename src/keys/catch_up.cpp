/*
 * Marks where a run of key events needs a flush key or a wait. The layout is first reduced to the
 * key codes that matter; one pass over the events then copies each in order, remembering only
 * whether the last press was a command and how many shortcut modifiers are down.
 */
#include "keys/catch_up.h"

#include <algorithm>

namespace {

// Code 0 never matches, so an event without a key code cannot pass for a command or modifier.
bool Holds(const std::vector<uint8_t>& codes, uint8_t code) {
    return code != 0 && std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Appending to all three vectors together keeps them the same length, so one index describes one
// event.
void Add(CaughtUpEvents& out, const KeyEvent& event, bool flushKey, bool waitBefore) {
    out.Events.push_back(event);
    out.FlushKey.push_back(flushKey);
    out.WaitBefore.push_back(waitBefore);
}

}  // namespace

bool HandlesKeysOutOfOrder(const Text& windowClass) {
    return windowClass == "libreoffice-writer";
}

// The named keys up to F12 are the ones a key script's tokens press; the letters and digits
// after them type characters.
CatchUpKeys CatchUpKeysOfLayout(const KeyLayout& layout) {
    CatchUpKeys keys;
    // The loop relies on the order of NamedKey: a key added between Backspace and F12 becomes a
    // command.
    for (int name = static_cast<int>(NamedKey::Backspace); name <= static_cast<int>(NamedKey::F12);
         ++name) {
        const uint8_t code = layout.CodeOfName(static_cast<NamedKey>(name));
        if (static_cast<NamedKey>(name) != NamedKey::Tab && code != 0) {
            keys.Commands.push_back(code);
        }
    }
    for (const NamedKey modifier : {NamedKey::Ctrl, NamedKey::Alt}) {
        const uint8_t code = layout.CodeOfName(modifier);
        if (code != 0) {
            keys.ShortcutModifiers.push_back(code);
        }
    }
    return keys;
}

CaughtUpEvents WithCatchUps(const std::vector<KeyEvent>& events, const CatchUpKeys& keys) {
    CaughtUpEvents out;
    bool pressedBefore = false;
    bool commandRunning = false;  // a command key went down, and no press since
    int shortcutModifiersDown = 0;
    for (const KeyEvent& event : events) {
        const bool press = event.Direction == KeyDirection::Press;
        const bool modifier = event.Character == 0 && Holds(keys.ShortcutModifiers, event.KeyCode);
        if (modifier) {
            // Stopping at 0 matters for a release without a press: at -1, the next Ctrl press
            // would only reach 0 and its shortcut would be missed.
            shortcutModifiersDown = std::max(0, shortcutModifiersDown + (press ? 1 : -1));
        }
        if (!press) {
            Add(out, event, false, false);
            continue;
        }
        const bool wait = pressedBefore && commandRunning;
        if (pressedBefore && !wait && event.Character > 0xFFFF) {
            Add(out, KeyEvent{0, KeyDirection::Press, 0}, true, false);
            Add(out, KeyEvent{0, KeyDirection::Release, 0}, true, false);
        }
        Add(out, event, false, wait);
        pressedBefore = true;
        // A modifier's own press is no command: in Ctrl↓ C↓ C↑ Ctrl↑ x↓ only C sets this, so the
        // wait falls before x.
        commandRunning = event.Character == 0 && !modifier &&
                         (Holds(keys.Commands, event.KeyCode) || shortcutModifiersDown > 0);
    }
    return out;
}
