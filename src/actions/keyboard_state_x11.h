// The user's keyboard state on an X server around a typing run: the wait until the user holds
// nothing, and the modifier locks cleared for the run and locked again after it.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

// Returns once the server shows no key down and no modifier depressed or latched on the core
// keyboard (UserHoldsKeys), at most a second later (WaitForRelease). A modifier counts on
// whatever key carries it; a key counts whether or not it is a modifier.
void WaitForReleasedKeyboard(Display* display);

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
