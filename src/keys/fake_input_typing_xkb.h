// What a compositor's own keyboard sends to type a keystroke script: key presses and releases
// by evdev code on the user's active layout, which the compositor interprets as if the user's
// keyboard had pressed them (modifiers included). No keysym can be added to that layout.
// KWin's fake input enters the characters no key types by GTK's Unicode entry
// (keys/unicode_entry.h); Quickpick's GNOME Shell extension takes them as text.
#pragma once

#include <cstdint>
#include <vector>

#include "text/text.h"

// One key of the layout going down or up: an evdev code (the xkb keycode less 8).
struct FakeKeyEvent {
    uint32_t Key = 0;
    bool Press = false;
};

// Plans the typing of `script` over `keymap` (xkb text as the seat's keyboard gave it; ""
// for none: the keymap of the default layout names then): the translation of
// keys/key_script.h over the keymap's first layout, its characters without a key replaced by
// their Unicode entries, and the final releases of Alt, Ctrl and Shift. False, with `events`
// empty, when the keymap cannot be compiled.
bool PlanFakeInputTyping(const Text& keymap, const Text& script, std::vector<FakeKeyEvent>& events);

// What Quickpick's GNOME Shell extension is handed to type a script: key events by evdev
// code, and runs of text that no key of the layout types, which the extension commits
// through the input method or pastes (gnome-shell/quickpick.js). Paste holds the key events
// of the window's paste shortcut.
enum class ShellStepKind : uint32_t { KeyUp = 0, KeyDown = 1, Characters = 2 };

struct ShellTypingStep {
    ShellStepKind Kind = ShellStepKind::KeyDown;
    uint32_t Key = 0;  // an evdev code; 0 for text
    Text Characters;   // Characters: UTF-8

    bool operator==(const ShellTypingStep& other) const {
        return Kind == other.Kind && Key == other.Key && Characters == other.Characters;
    }
};

struct ShellTypingPlan {
    std::vector<ShellTypingStep> Steps;
    std::vector<FakeKeyEvent> Paste;
};

// Plans the typing of `script` over `keymap` as PlanFakeInputTyping does, but over its layout
// `layout` (the active one; a layout the keymap lacks reads as its first), from a keyboard
// whose Caps Lock is on or not (`capsLockOn`, framed as keys/key_script.h says), with each
// run of characters that no key types as one text step instead of an entry by code point.
// The paste shortcut is Ctrl+V, or Ctrl+Shift+V where `pasteWithShift`. False, with `plan`
// empty, when the keymap cannot be compiled.
//   US, "a€😀b" -> A↓ A↑ text "€😀" B↓ B↑ then the final releases; paste Ctrl↓ V↓ V↑ Ctrl↑
bool PlanShellTyping(const Text& keymap, uint32_t layout, const Text& script, bool capsLockOn,
                     bool pasteWithShift, ShellTypingPlan& plan);
