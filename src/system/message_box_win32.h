// The program's message boxes.
#pragma once

#include <windows.h>

#include "text/text.h"

// A modal box with one OK button; the calling thread's other visible, enabled top-level
// windows are disabled while it is up. Returns what MessageBoxA returned.
int ShowMessage(const Text& title, const Text& text);

// The foreground window when it belongs to this process, otherwise null.
HWND OwnForegroundWindow();

// Disables the calling thread's visible, enabled top-level windows except the foreground one.
void DisableThreadWindows();

// Enables again every window that DisableThreadWindows disabled on this thread.
void ReenableThreadWindows();
