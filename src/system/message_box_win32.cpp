#include "system/message_box_win32.h"

#include <new>

namespace {

// One window held disabled by a message box, and the thread that disabled it.
struct DisabledWindow {
    DWORD Thread;
    HWND Window;
    DisabledWindow* Next;
};

// Shared by the whole process; newest record first. Each thread only ever takes out its own
// records, so windows come back in the reverse of the order they were disabled in.
DisabledWindow* DisabledWindowList = nullptr;

BOOL CALLBACK DisableIfOfThisThread(HWND window, LPARAM) {
    if (GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId() ||
        !IsWindowVisible(window) || !IsWindowEnabled(window) || window == GetForegroundWindow()) {
        return TRUE;
    }
    // The record is made first: a window whose record could not be stored is left enabled
    // rather than left disabled for good.
    DisabledWindow* record =
        new (std::nothrow) DisabledWindow{GetCurrentThreadId(), window, DisabledWindowList};
    if (record == nullptr) {
        return TRUE;
    }
    EnableWindow(window, FALSE);
    DisabledWindowList = record;
    return TRUE;  // always to the end of the enumeration
}

}  // namespace

// ("Error", "No Keystroke Sent!!!") -> a box captioned "Error" with that text, one OK button
// and no icon; IDOK once closed, 0 when it could not be shown.
int ShowMessage(const Text& title, const Text& text) {
    DisableThreadWindows();
    HWND owner = OwnForegroundWindow();
    const int result = MessageBoxA(owner, text.c_str(), title.c_str(), MB_OK);
    ReenableThreadWindows();
    return result;
}

HWND OwnForegroundWindow() {
    HWND window = GetForegroundWindow();
    if (window == nullptr) {
        return nullptr;
    }
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    return processId == GetCurrentProcessId() ? window : nullptr;
}

void DisableThreadWindows() {
    EnumWindows(DisableIfOfThisThread, 0);
}

void ReenableThreadWindows() {
    const DWORD thread = GetCurrentThreadId();
    DisabledWindow** link = &DisabledWindowList;
    while (*link != nullptr) {
        DisabledWindow* record = *link;
        if (record->Thread != thread) {
            link = &record->Next;
            continue;
        }
        EnableWindow(record->Window, TRUE);  // no effect on a window destroyed meanwhile
        *link = record->Next;
        delete record;
    }
}
