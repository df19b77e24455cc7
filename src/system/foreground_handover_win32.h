// Moving the foreground to a window, with the input of the current foreground thread
// attached to the window's thread while it happens.
#pragma once

#include <windows.h>

struct HandoverThreads {
    DWORD From = 0;         // thread of the window handed from (0 when it is not a window)
    DWORD To = 0;           // thread of the window handed to
    bool Attached = false;  // the input of `From` was attached to `To`
};

// The call that asks for the foreground: SetForegroundWindow, unless a test gives another.
using SetForegroundFn = BOOL(WINAPI*)(HWND window);

// Attaches the thread of `from` to the thread of `to` when they differ and neither window is
// hung (IsHungAppWindow), brings `to` to the foreground through `setForeground` and pauses
// 125 ms with the timer resolution at 1 ms. The attachment stays until EndHandover. Nothing
// says whether the system granted the foreground: the caller looks.
HandoverThreads ForegroundHandover(HWND from, HWND to,
                                   SetForegroundFn setForeground = SetForegroundWindow);

// Ends the attachment that ForegroundHandover made, if it made one.
void EndHandover(const HandoverThreads& threads);
