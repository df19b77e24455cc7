// Where a run of key events waits for the application to have handled every event before it.
// Some applications do not handle their keys in the order they come: LibreOffice Writer keeps
// typed characters in a buffer of its own while more keyboard input is pending (its edit
// window's key input inserts them once a key finds none pending, or on a timer), but
//  - inserts a character beyond U+FFFF at once: GTK's input method commits it as two UTF-16
//    units, which VCL passes on as extended text input, not as a key, so it lands ahead of
//    the characters still in the buffer;
//  - runs a key it has a command for (Enter, Backspace, the arrows, a shortcut) through its
//    accelerators, which dispatch the command as a user event, and VCL's GTK backend handles
//    user events only once no GDK event is queued: the characters typed after the key are
//    inserted first.
// Only a gap in the keys helps (one that lets the application's queue run dry): the typer
// waits before exactly those events. Plain decisions; the keys and the window's class come
// from the caller.
#pragma once

#include <cstdint>
#include <vector>

#include "keys/key_script.h"
#include "text/text.h"

// True for the windows of an application that handles keys out of order as above, by the
// class part of their WM_CLASS: LibreOffice Writer's ("libreoffice-writer"). Only Writer is
// known to buffer its typed characters; waiting elsewhere would only cost time.
//   "libreoffice-writer" -> true; "Mousepad" -> false; "" -> false
bool HandlesKeysOutOfOrder(const Text& windowClass);

// The keys of a layout that the rule below looks at: those an application runs as commands
// (every named key but Tab, which Writer inserts as a character, and the modifiers), and the
// modifiers that make any other key a shortcut (Ctrl and Alt).
struct CatchUpKeys {
    std::vector<uint8_t> Commands;
    std::vector<uint8_t> ShortcutModifiers;
};
CatchUpKeys CatchUpKeysOfLayout(const KeyLayout& layout);

// For each of `events`, whether the application must have handled every event before it
// first: the press of a character beyond U+FFFF, and the first press after the press of a
// command key or of a key while Ctrl or Alt is down. Never the first press of the run (what
// the user typed before the run is the user's).
//   "ab🎉c": true only for the press of 🎉; "one{ENTER}two": true only for the press of t;
//   "🎉🎉": false, true
std::vector<bool> CatchUpBefore(const std::vector<KeyEvent>& events, const CatchUpKeys& keys);
