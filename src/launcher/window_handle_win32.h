// An HWND as the desktop-neutral WindowHandle of the run's record, and back.
#pragma once

#include <windows.h>

#include <cstdint>

#include "launcher/app_context.h"

// nullptr <-> 0; any other HWND keeps its value (it fits in 64 bits on every Windows).
inline WindowHandle HandleOfWindow(HWND window) {
    return static_cast<WindowHandle>(reinterpret_cast<uintptr_t>(window));
}

inline HWND WindowOfHandle(WindowHandle handle) {
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(handle));
}
