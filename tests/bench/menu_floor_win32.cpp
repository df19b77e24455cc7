// The floor for the time-to-menu benchmark: the least any program must do to pop up a menu at
// the pointer over the application in front, with quickpick.exe's imports and resources (the
// same manifest) so that the system does the same work to start either. It notes the pointer,
// opens an invisible owner window, takes the foreground from the window in front, pauses
// 125 ms with a 1 ms timer resolution as the hand-over does, and shows a one-item popup menu
// there. It reads no file and carries out nothing. Given a number ("qp_menu_floor.exe 10000")
// it shows that many items instead, so that the system's own cost of a large menu is known.
#include <windows.h>
// commctrl.h and objbase.h build on windows.h.
#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include <cstdlib>

#include "system/system_library_win32.h"

namespace {

const char kFloorClass[] = "QpMenuFloor";

using TimePeriodFn = UINT(WINAPI*)(UINT);

// quickpick.exe imports this for its launches; the floor only names it, so that the loader
// binds shell32 for both alike.
void* volatile ShellImport = reinterpret_cast<void*>(&ShellExecuteExW);

void PauseWithFineTimer(DWORD ms) {
    HMODULE winmm = LoadSystemLibrary("winmm.dll");
    const TimePeriodFn begin = SystemEntryPoint<TimePeriodFn>(winmm, "timeBeginPeriod");
    const TimePeriodFn end = SystemEntryPoint<TimePeriodFn>(winmm, "timeEndPeriod");
    if (begin != nullptr) {
        begin(1);
    }
    Sleep(ms);
    if (end != nullptr) {
        end(1);
    }
    if (winmm != nullptr) {
        FreeLibrary(winmm);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    const int items = commandLine != nullptr && commandLine[0] != '\0' ? atoi(commandLine) : 1;
    CoInitialize(nullptr);
    InitCommonControls();

    POINT pointer{0, 0};
    GetCursorPos(&pointer);
    HWND front = GetForegroundWindow();

    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kFloorClass;
    RegisterClassA(&windowClass);
    HWND owner = CreateWindowExA(WS_EX_TOOLWINDOW, kFloorClass, "Floor", WS_CAPTION, 0, 0, 0, 0,
                                 nullptr, nullptr, instance, nullptr);
    if (owner == nullptr) {
        return 1;
    }

    const DWORD frontThread = front != nullptr ? GetWindowThreadProcessId(front, nullptr) : 0;
    const DWORD ownThread = GetCurrentThreadId();
    const bool attached = frontThread != 0 && frontThread != ownThread &&
                          AttachThreadInput(frontThread, ownThread, TRUE);
    SetForegroundWindow(owner);
    PauseWithFineTimer(125);
    if (attached) {
        AttachThreadInput(frontThread, ownThread, FALSE);
    }

    HMENU menu = CreatePopupMenu();
    if (items <= 1) {
        AppendMenuA(menu, MF_STRING, 1, "&Floor");
    }
    for (int i = 1; items > 1 && i <= items; ++i) {
        char label[32];
        wsprintfA(label, "Item %d", i);
        AppendMenuA(menu, MF_STRING, static_cast<UINT_PTR>(i), label);
    }
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY, pointer.x,
                   pointer.y, 0, owner, nullptr);
    DestroyMenu(menu);
    DestroyWindow(owner);
    ExitProcess(ShellImport != nullptr ? 0 : 1);
}
