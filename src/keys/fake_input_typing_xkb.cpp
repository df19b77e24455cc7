#include "keys/fake_input_typing_xkb.h"

#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <memory>

#include "keys/key_script.h"
#include "keys/keymap_layout_xkb.h"
#include "keys/unicode_entry.h"
#include "text/utf8.h"

namespace {

struct XkbFree {
    void operator()(xkb_context* context) const { xkb_context_unref(context); }
    void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
};

// The keys of `keymap`'s layout `layout` (xkb text; "" for the default layout names; a layout
// it lacks reads as its first); false when it cannot be compiled.
bool ReadKeymapText(const Text& keymap, uint32_t layout, X11Keyboard& keyboard) {
    std::unique_ptr<xkb_context, XkbFree> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    if (!context) {
        return false;
    }
    std::unique_ptr<xkb_keymap, XkbFree> compiled(
        keymap.empty()
            ? xkb_keymap_new_from_names(context.get(), nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS)
            : xkb_keymap_new_from_string(context.get(), keymap.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                         XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!compiled) {
        return false;
    }
    const xkb_layout_index_t group = layout < xkb_keymap_num_layouts(compiled.get()) ? layout : 0;
    ReadKeysOfKeymap(compiled.get(), group, keyboard);
    return true;
}

// An X keycode as an evdev code; false for one below 8, which has none.
bool EvdevOf(uint8_t keyCode, uint32_t& evdev) {
    evdev = keyCode >= 8 ? keyCode - 8u : 0;
    return keyCode >= 8;
}

// The plan with each key pressed while modifiers are down given modifier presses of its own:
// from the second key of a hold on, the held modifiers come up before the key's press and go
// down again. The shell hands a window the modifier state apart from the keys, so a modifier
// let go after a long run of keys overtook the keys still on their way (the tail of "AAAA…"
// came out as "aaa"); next to one key, the extension's settle around each modifier keeps the
// order. Caps Lock is no held modifier.
//   Shift↓ A↓ A↑ B↓ B↑ Shift↑ -> Shift↓ A↓ A↑ Shift↑ Shift↓ B↓ B↑ Shift↑
std::vector<ShellTypingStep> WithModifiersPerKey(const std::vector<ShellTypingStep>& steps,
                                                 const std::vector<uint32_t>& modifiers) {
    const auto isModifier = [&](uint32_t key) {
        return std::find(modifiers.begin(), modifiers.end(), key) != modifiers.end();
    };
    std::vector<ShellTypingStep> framed;
    std::vector<uint32_t> held;   // in the order they went down
    bool keySinceChange = false;  // a key was pressed since `held` last changed
    for (const ShellTypingStep& step : steps) {
        if (step.Kind != ShellStepKind::Characters && isModifier(step.Key)) {
            const auto at = std::find(held.begin(), held.end(), step.Key);
            if (step.Kind == ShellStepKind::KeyDown && at == held.end()) {
                held.push_back(step.Key);
            } else if (step.Kind == ShellStepKind::KeyUp && at != held.end()) {
                held.erase(at);
            }
            keySinceChange = false;
        } else if (step.Kind == ShellStepKind::KeyDown && !held.empty()) {
            if (keySinceChange) {
                for (size_t i = held.size(); i-- > 0;) {
                    framed.push_back({ShellStepKind::KeyUp, held[i], Text()});
                }
                for (const uint32_t key : held) {
                    framed.push_back({ShellStepKind::KeyDown, key, Text()});
                }
            }
            keySinceChange = true;
        }
        framed.push_back(step);
    }
    return framed;
}

}  // namespace

bool PlanFakeInputTyping(const Text& keymap, const Text& script,
                         std::vector<FakeKeyEvent>& events) {
    events.clear();
    X11Keyboard keyboard;
    if (!ReadKeymapText(keymap, 0, keyboard)) {
        return false;
    }
    const KeyLayout layout = LayoutOfX11Keyboard(keyboard);
    std::vector<KeyEvent> translated =
        WithUnicodeEntries(TranslateKeyScript(script, layout, KeyboardState{}), layout);
    for (const KeyEvent& release : FinalReleases(layout)) {
        translated.push_back(release);
    }
    for (const KeyEvent& event : translated) {
        if (event.KeyCode >= 8) {
            events.push_back({event.KeyCode - 8u, event.Direction == KeyDirection::Press});
        }
    }
    return true;
}

bool PlanShellTyping(const Text& keymap, uint32_t activeLayout, const Text& script, bool capsLockOn,
                     bool pasteWithShift, ShellTypingPlan& plan) {
    plan = ShellTypingPlan();
    X11Keyboard keyboard;
    if (!ReadKeymapText(keymap, activeLayout, keyboard)) {
        return false;
    }
    const KeyLayout layout = LayoutOfX11Keyboard(keyboard);
    KeyboardState state;
    state.CapsLockOn = capsLockOn;
    std::vector<KeyEvent> translated = TranslateKeyScript(script, layout, state);
    for (const KeyEvent& release : FinalReleases(layout)) {
        translated.push_back(release);
    }
    for (const KeyEvent& event : translated) {
        uint32_t evdev = 0;
        if (event.Character != 0) {
            // A character comes as a press and a release: the press carries it.
            if (event.Direction == KeyDirection::Press) {
                if (plan.Steps.empty() || plan.Steps.back().Kind != ShellStepKind::Characters) {
                    plan.Steps.push_back({ShellStepKind::Characters, 0, Text()});
                }
                plan.Steps.back().Characters += EncodeUtf8(event.Character);
            }
        } else if (EvdevOf(event.KeyCode, evdev)) {
            plan.Steps.push_back({event.Direction == KeyDirection::Press ? ShellStepKind::KeyDown
                                                                         : ShellStepKind::KeyUp,
                                  evdev, Text()});
        }
    }
    std::vector<uint32_t> modifiers;
    for (const NamedKey key : {NamedKey::Shift, NamedKey::Ctrl, NamedKey::Alt, NamedKey::AltGr}) {
        uint32_t evdev = 0;
        if (EvdevOf(layout.CodeOfName(key), evdev)) {
            modifiers.push_back(evdev);
        }
    }
    plan.Steps = WithModifiersPerKey(plan.Steps, modifiers);
    std::vector<NamedKey> chord{NamedKey::Ctrl};
    if (pasteWithShift) {
        chord.push_back(NamedKey::Shift);
    }
    chord.push_back(NamedKey::V);
    for (const NamedKey key : chord) {
        uint32_t evdev = 0;
        if (EvdevOf(layout.CodeOfName(key), evdev)) {
            plan.Paste.push_back({evdev, true});
        }
    }
    for (size_t i = plan.Paste.size(); i-- > 0;) {
        plan.Paste.push_back({plan.Paste[i].Key, false});
    }
    return true;
}
