// The Windows entry point: what Windows needs before the launch sequence (launcher/run.cpp)
// and after it, up to ExitProcess(0).
#include <windows.h>
// commctrl.h and objbase.h build on windows.h.
#include <commctrl.h>
#include <objbase.h>

#include "actions/send_key_script_win32.h"
#include "launcher/desktop_win32.h"
#include "launcher/last_resort.h"
#include "launcher/run.h"
#include "system/process_info_win32.h"
#include "system/system_library_win32.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // First of all: the program's folder holds the user's menu files and may be writable by
    // others, so nothing loaded later by bare name may come from there.
    RestrictLibrarySearchToSystem();
    CoInitialize(nullptr);  // the shell stage of launching needs an apartment; never undone
    InitCommonControls();
    BindProcessApi();  // before the guard: a second instance binds and releases it too

    // Memory that cannot be had ends the run where it is, quietly and with no modifier left down,
    // as every run ends.
    {
        std::unique_ptr<Desktop> desktop = OpenWin32Desktop();
        AppContext run;
        RunUnlessAllocationFails([&] { RunQuickpick(*desktop, run); }, ReleaseModifierKeys);
    }

    ReleaseProcessApi();
    ExitProcess(0);
}
