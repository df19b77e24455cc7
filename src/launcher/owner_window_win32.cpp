// The invisible owner window and the presentation of the popup menu.
#include "launcher/owner_window_win32.h"

#include <cstdio>
#include <deque>

#include "system/foreground_handover_win32.h"

namespace {

const int kWindowNumber = 0;

// The activation of the owner window, the one event the presentation waits for.
const UINT kActivationEvent = WM_ACTIVATE;

// Events the owner window procedure noted and WaitOneWindowEvent has not handed out yet.
std::deque<UINT> PendingWindowEvents;

void NoteWindowEvent(UINT event) {
    if (PendingWindowEvents.empty() || PendingWindowEvents.back() != event) {
        PendingWindowEvents.push_back(event);
    }
}

struct OwnerWindowClassName {
    char Text[32];
};

OwnerWindowClassName OwnerWindowClass() {
    OwnerWindowClassName name{};
    std::snprintf(name.Text, sizeof name.Text, "WindowClass_%d", kWindowNumber);
    return name;
}

// WM_ACTIVATE is answered here, without the default processing, which would move the keyboard
// focus to this window that is never shown.
LRESULT CALLBACK OwnerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ACTIVATE) {
        if (LOWORD(wParam) != WA_INACTIVE) {
            NoteWindowEvent(kActivationEvent);
        }
        return 1;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

// The window has a caption frame and nothing else and is never shown: no WS_VISIBLE, and
// nothing calls ShowWindow; WS_EX_TOOLWINDOW keeps it off the taskbar all the same.
HWND OpenOwnerWindow(const Text& title) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    const OwnerWindowClassName className = OwnerWindowClass();

    WNDCLASSA windowClass{};
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = OwnerWindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    windowClass.lpszClassName = className.Text;
    RegisterClassA(&windowClass);

    const DWORD style = WS_CAPTION;
    const DWORD exStyle = WS_EX_TOOLWINDOW;
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);

    HWND window = CreateWindowExA(exStyle, className.Text, title.c_str(), style, 0, 0,
                                  frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                  nullptr, instance, nullptr);
    if (window == nullptr) {
        UnregisterClassA(className.Text, instance);
    }
    return window;
}

// Events noted for the window die with it.
void CloseOwnerWindow(HWND window) {
    DestroyWindow(window);
    UnregisterClassA(OwnerWindowClass().Text, GetModuleHandleA(nullptr));
    PendingWindowEvents.clear();
}

// Messages sent to the thread's windows from other threads are delivered inside PeekMessageA,
// which then reports nothing queued; the wait goes on until a queued message, a noted event
// or the deadline. GetTickCount differences stay right across its wrap-around.
UINT WaitOneWindowEvent(DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    for (;;) {
        if (!PendingWindowEvents.empty()) {
            const UINT event = PendingWindowEvents.front();
            PendingWindowEvents.pop_front();
            return event;
        }
        MSG message{};
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
            return message.message;
        }
        if (!PendingWindowEvents.empty()) {
            continue;  // noted while PeekMessageA delivered a sent message
        }
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= timeoutMs) {
            return kNoWindowEvent;
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, timeoutMs - elapsed, QS_ALLINPUT);
    }
}

// A menu tracked for a window that is not in front neither closes when the user clicks
// elsewhere nor takes Escape, and the run would hold its single-instance mutex for as long as it
// stays open; so the owner window takes the foreground first, and the menu is shown only once
// it has it. Handing it over activates the window on this thread, which notes the event before
// the wait, so the wait returns at once; when no activation comes (the window was in front
// already, or the system refused), the wait ends after kActivationWaitMs. A refused owner asks
// once more with a plain SetForegroundWindow, since the input attachment is what the system may
// have refused; refused again, the run shows no menu (the caller gives the front back).
// TPM_RETURNCMD alone: the top-left corner at the anchor, the left button or the keyboard
// choose, and the choice comes back as the result with no WM_COMMAND.
int PresentPopupMenu(HWND target, HWND owner, HMENU menu, POINT anchor,
                     const ForegroundCalls& calls) {
    EndHandover(ForegroundHandover(target, owner, calls.SetForeground));
    WaitOneWindowEvent(kActivationWaitMs);
    if (calls.Foreground() != owner) {
        calls.SetForeground(owner);
        WaitOneWindowEvent(kActivationWaitMs);
    }
    if (calls.Foreground() != owner) {
        return 0;
    }
    return static_cast<int>(
        TrackPopupMenu(menu, TPM_RETURNCMD, anchor.x, anchor.y, 0, owner, nullptr));
}
