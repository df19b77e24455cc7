// The invisible owner window and the presentation of the popup menu.
#pragma once

#include <windows.h>

#include "system/foreground_handover_win32.h"
#include "text/text.h"

// Registers "WindowClass_0" and creates the never-shown owner window; null on failure
// (the class is unregistered again then).
HWND OpenOwnerWindow(const Text& title);

// Destroys the owner window and unregisters its class.
void CloseOwnerWindow(HWND window);

// The longest the presentation waits for the owner window's activation before it shows the
// menu all the same: no run may hang here and keep holding the single-instance guard.
const DWORD kActivationWaitMs = 500;

// What WaitOneWindowEvent returns when its time ran out with nothing to hand out.
const UINT kNoWindowEvent = 0;

// Returns the oldest pending owner-window event; or waits for the next queued message of the
// thread, dispatches it and returns its identifier; or kNoWindowEvent once `timeoutMs` have
// passed without either.
UINT WaitOneWindowEvent(DWORD timeoutMs);

// The calls through which the presentation takes the foreground and looks who holds it; tests
// give their own to play a system that refuses.
struct ForegroundCalls {
    SetForegroundFn SetForeground = SetForegroundWindow;
    HWND(WINAPI* Foreground)() = GetForegroundWindow;
};

// Hands the foreground from `target` (the window in front, or null) to `owner`, asks once more
// when the owner is not in front after the wait for its activation, and tracks `menu` with its
// top-left corner at `anchor` only once `owner` is the foreground window: the chosen command
// identifier, 0 when the menu was dismissed or not shown because the foreground was refused.
//   foreground granted, Enter on the first item -> its id; refused twice -> 0, no menu shown
int PresentPopupMenu(HWND target, HWND owner, HMENU menu, POINT anchor,
                     const ForegroundCalls& calls = ForegroundCalls());
