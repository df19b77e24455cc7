// Where a run of key events makes the application catch up with the events before. Some
// applications do not handle their keys in the order they come: LibreOffice Writer keeps typed
// characters in a buffer of its own while more keyboard input is pending (its edit window's
// key input inserts them once a character key finds none pending, at any key it does not
// insert as a character, or on a timer of 200 ms), but
//  - inserts a character beyond U+FFFF at once: GTK's input method commits it as two UTF-16
//    units, which VCL passes on as extended text input, not as a key, so it lands ahead of
//    the characters still in the buffer (the last one before it always is: its key's release
//    is still pending when Writer handles its press);
//  - runs a key it has a command for (Enter, Backspace, the arrows, a shortcut) through its
//    accelerators, which dispatch the command as a user event, and VCL's GTK backend handles
//    user events only once no GDK event is queued: the characters typed after the key are
//    inserted first.
// Before such a character the run taps the flush key, a key Writer inserts nothing for and has
// no command for, whose key input empties the buffer there and then; after such a key it
// waits, so that Writer's queue runs dry and the command runs before the next key comes.
// Plain decisions; the keys and the window's class come from the caller.
#pragma once

#include <cstdint>
#include <vector>

#include "keys/key_script.h"
#include "text/text.h"

// True for the windows of an application that handles keys out of order as above, by the
// class part of their WM_CLASS: LibreOffice Writer's ("libreoffice-writer"). Only Writer is
// known to buffer its typed characters; the flush key and the waits would cost time elsewhere,
// and the flush key could mean something there.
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

// A run's events with the application's catching up in them:
//   Events: the run's, with a tap of the flush key (a press and a release, each an event with
//     neither a key code nor a character: the typer puts the key on a borrowed keycode) before
//     the press of each character beyond U+FFFF;
//   FlushKey: for each of Events, whether it is one of the flush key's;
//   WaitBefore: for each of Events, whether the application must have handled every event
//     before it first: the first press after the press of a command key or of a key while
//     Ctrl or Alt is down.
// Neither comes before the run's first press (what the user typed before the run is the
// user's). After a command key the wait alone serves a character beyond U+FFFF as well (the
// command's key input emptied the buffer).
//   "ab🎉c": a, b, flush key, 🎉, c; "one{ENTER}two": a wait before the press of t
struct CaughtUpEvents {
    std::vector<KeyEvent> Events;
    std::vector<bool> FlushKey;
    std::vector<bool> WaitBefore;
};
CaughtUpEvents WithCatchUps(const std::vector<KeyEvent>& events, const CatchUpKeys& keys);
