// The entry point: one run from start-up to ExitProcess(0), in one straight order.
//
// Started while another application is in front, the program notes the pointer and the
// foreground window, picks that application's menu file from its own directory (or
// "default.pop"), shows the menu at the pointer and carries out the chosen entry.
#include <windows.h>
// commctrl.h and objbase.h build on windows.h.
#include <commctrl.h>
#include <objbase.h>

#include "actions/run_menu_action_win32.h"
#include "launcher/app_context.h"
#include "launcher/menu_choice.h"
#include "launcher/owner_window_win32.h"
#include "menu/file_win32.h"
#include "menu/popup_menu_win32.h"
#include "system/message_box_win32.h"
#include "system/process_info_win32.h"
#include "system/system_library_win32.h"
#include "text/text.h"

namespace {

AppContext App;

const char kProgramName[] = "Quickpick";

// True when another instance holds the named mutex. The handle is kept until the process
// ends, so the name stays taken for the whole run.
bool ClaimSingleInstance(const Text& name) {
    CreateMutexA(nullptr, TRUE, name.c_str());
    return GetLastError() == ERROR_ALREADY_EXISTS;
}

void FormMenuFilePath() {
    App.MenuFilePath = MenuFilePathOf(App.ProgramDir, App.AppName);
}

// The run from the single-instance guard to the chosen action; returning ends the run.
void Run() {
    if (ClaimSingleInstance(kProgramName)) {
        return;
    }

    // Captured before the program has a window of its own. A pointer position that cannot
    // be read leaves the anchor at (0, 0): GetCursorPos does not promise to leave its
    // argument alone when it fails.
    POINT pointer{0, 0};
    if (GetCursorPos(&pointer)) {
        App.AnchorPoint = pointer;
    }
    App.TargetWindow = GetForegroundWindow();

    App.OwnerWindow = OpenOwnerWindow(kProgramName);
    if (App.OwnerWindow == nullptr) {
        return;
    }

    App.AppName = AppNameOfImagePath(ImagePathOfWindow(App.TargetWindow));
    App.ProgramDir = PathDirPart(ModulePathOfWindow(App.OwnerWindow));
    FormMenuFilePath();
    // Only a name that does not exist falls back; a directory of that name, or a file that
    // cannot be read, ends in the message below.
    if (FallsBackToDefaultMenu(QueryPathSize(App.MenuFilePath))) {
        App.AppName = kDefaultAppName;
        FormMenuFilePath();
    }

    if (!LoadMenuLines(App.MenuFilePath, App.MenuLines)) {
        ShowMessage("Information", "File Not Found Error");
        return;
    }

    App.PopupMenu = BuildPopupMenu(App.MenuLines);
    App.CommandId = PresentPopupMenu(App);
    if (App.CommandId != 0) {
        RunMenuAction(App, App.CommandId);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // First of all: the program's folder holds the user's menu files and may be writable by
    // others, so nothing loaded later by bare name may come from there.
    RestrictLibrarySearchToSystem();
    CoInitialize(nullptr);  // the shell stage of launching needs an apartment; never undone
    InitCommonControls();
    BindProcessApi();  // before the guard: a second instance binds and releases it too

    Run();

    // The popup menu and the mutex end with the process.
    if (App.OwnerWindow != nullptr) {
        CloseOwnerWindow(App.OwnerWindow);
    }
    ReleaseProcessApi();
    ExitProcess(0);
}
