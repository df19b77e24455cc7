#include "keys/catch_up.h"

#include <algorithm>

namespace {

bool Holds(const std::vector<uint8_t>& codes, uint8_t code) {
    return code != 0 && std::find(codes.begin(), codes.end(), code) != codes.end();
}

}  // namespace

bool HandlesKeysOutOfOrder(const Text& windowClass) {
    return windowClass == "libreoffice-writer";
}

// The named keys up to F12 are the ones a key script's tokens press; the letters and digits
// after them type characters.
CatchUpKeys CatchUpKeysOfLayout(const KeyLayout& layout) {
    CatchUpKeys keys;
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

std::vector<bool> CatchUpBefore(const std::vector<KeyEvent>& events, const CatchUpKeys& keys) {
    std::vector<bool> before(events.size(), false);
    bool pressedBefore = false;
    bool commandRunning = false;  // a command key went down, and no press since
    int shortcutModifiersDown = 0;
    for (size_t i = 0; i < events.size(); ++i) {
        const KeyEvent& event = events[i];
        const bool press = event.Direction == KeyDirection::Press;
        const bool modifier = event.Character == 0 && Holds(keys.ShortcutModifiers, event.KeyCode);
        if (modifier) {
            shortcutModifiersDown = std::max(0, shortcutModifiersDown + (press ? 1 : -1));
        }
        if (!press) {
            continue;
        }
        before[i] = pressedBefore && (commandRunning || event.Character > 0xFFFF);
        pressedBefore = true;
        commandRunning = event.Character == 0 && !modifier &&
                         (Holds(keys.Commands, event.KeyCode) || shortcutModifiersDown > 0);
    }
    return before;
}
