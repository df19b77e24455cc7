// The user's keyboard state on an X server around a typing run: the wait until typing may
// start, the modifier locks cleared for the run and locked again after it, and the XKB events
// of the run's connection, turned off while it types.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

#include "system/x11_session_x11.h"

// Returns once the keyboard focus is with the client of `target` (any focus when `target` is
// 0) and the server shows no key down and no modifier depressed or latched on the core
// keyboard (ReadyToType), at most a second later (WaitForRelease). A modifier counts on
// whatever key carries it; a key counts whether or not it is a modifier. Ready at the first
// look, it returns after those few round trips; otherwise a connection of its own wakes it on
// every key press or release of any keyboard (XInput 2 raw events, which no grab holds back)
// and every change of the active window, and it looks again then, and every kModifierPollMs.
void WaitUntilReadyToType(X11Session& session, Window target);

// The XKB events that GTK selects on its connection (a changed keyboard, keymap or modifier
// state: one for each Shift press and release the run sends, thousands in a long script, and
// two for each chunk of borrowed keycodes), turned off from construction on, so that the
// server neither sends them nor Xlib queues them while the run types, and selected again, as
// GTK selects them, by the end of the object however the run is left. A run whose connection
// is lost has nothing to give back. A layout switched while the run types still reaches GTK's
// keymap, which a resident's next menu reads: GTK reads the keymap again on the core
// MappingNotify, which no client can turn off. The state GTK missed meanwhile is the state
// before the run again once the run has given back what it borrowed.
class QuietXkbEvents {
  public:
    explicit QuietXkbEvents(Display* display);
    ~QuietXkbEvents();
    QuietXkbEvents(const QuietXkbEvents&) = delete;
    QuietXkbEvents& operator=(const QuietXkbEvents&) = delete;

  private:
    Display* display_ = nullptr;
    bool quiet_ = false;  // the events are turned off
};

// The modifier locks of the core keyboard that would change what typed keys give (LocksToClear:
// Caps Lock, Shift Lock, a locked level 3 or 5, a locked Ctrl or Alt; not Num Lock), cleared
// from construction on, so that keys typed by their levels arrive as planned. Restore() locks
// exactly those again and waits until the server has done it; it runs once, from the first of
// its calls or the destructor, so a shared "give everything back" path may call it before the
// end of the object.
class ClearedLocks {
  public:
    explicit ClearedLocks(Display* display);
    ~ClearedLocks();
    ClearedLocks(const ClearedLocks&) = delete;
    ClearedLocks& operator=(const ClearedLocks&) = delete;

    void Restore();

    // Locks what it cleared again through `fresh`, a connection of its own, when the run's
    // connection has been lost.
    void RestoreThrough(Display* fresh);

  private:
    Display* display_ = nullptr;
    uint8_t cleared_ = 0;  // the locked modifiers this object cleared and has not put back
};
