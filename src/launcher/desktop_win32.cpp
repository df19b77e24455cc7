// The desktop functions of the launch sequence on Windows (launcher/desktop.h): each hands the
// request to the Win32 shell that does it.
#include <windows.h>

#include "actions/send_key_script_win32.h"
#include "launcher/desktop.h"
#include "launcher/owner_window_win32.h"
#include "launcher/window_handle_win32.h"
#include "menu/menu_choice.h"
#include "menu/menu_file_io.h"
#include "menu/popup_menu_win32.h"
#include "system/foreground_handover_win32.h"
#include "system/launch_program_win32.h"
#include "system/message_box_win32.h"
#include "system/process_info_win32.h"

namespace {

// The single-instance mutex; null while none is held.
HANDLE InstanceMutex = nullptr;

}  // namespace

// A second instance gets a handle to the existing mutex with ERROR_ALREADY_EXISTS, and closes
// it again. A mutex that cannot be made at all stops no run.
bool ClaimSingleInstance(const Text& name) {
    HANDLE mutex = CreateMutexA(nullptr, TRUE, name.c_str());
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        if (mutex != nullptr) {
            CloseHandle(mutex);
        }
        return false;
    }
    InstanceMutex = mutex;
    return true;
}

void ReleaseSingleInstance() {
    if (InstanceMutex != nullptr) {
        ReleaseMutex(InstanceMutex);
        CloseHandle(InstanceMutex);
        InstanceMutex = nullptr;
    }
}

// GetCursorPos does not promise to leave its argument alone when it fails.
bool ReadPointerPosition(ScreenPoint& where) {
    POINT pointer{0, 0};
    if (!GetCursorPos(&pointer)) {
        return false;
    }
    where.X = pointer.x;
    where.Y = pointer.y;
    return true;
}

WindowHandle WindowInFront() {
    return HandleOfWindow(GetForegroundWindow());
}

WindowHandle OpenMenuOwner(const Text& title) {
    return HandleOfWindow(OpenOwnerWindow(title));
}

void CloseMenuOwner(WindowHandle owner) {
    CloseOwnerWindow(WindowOfHandle(owner));
}

// The module path of the process that owns `owner` is asked first; when it cannot be read
// (psapi missing, the query refused) the path comes from this process's own module, so that
// menu files are never looked for in the current folder.
Text MenuFolder(WindowHandle owner) {
    Text path = ModulePathOfWindow(WindowOfHandle(owner));
    if (path.empty()) {
        path = OwnModulePath();
    }
    return PathDirPart(path);
}

std::vector<Text> MenuNameCandidates(WindowHandle target) {
    return {AppNameOfImagePath(ImagePathOfWindow(WindowOfHandle(target))), kDefaultAppName};
}

int64_t QueryMenuPathSize(const Text& path) {
    return QueryPathSize(path);
}

bool LoadMenuFile(const Text& path, MenuLineList& lines) {
    return LoadMenuLines(path, lines);
}

// The menu handles end with the call.
int PresentMenu(const AppContext& run) {
    HMENU menu = BuildPopupMenuOfShape(run.Menu);
    const int chosen =
        PresentPopupMenu(WindowOfHandle(run.TargetWindow), WindowOfHandle(run.OwnerWindow), menu,
                         POINT{run.AnchorPoint.X, run.AnchorPoint.Y});
    if (menu != nullptr) {
        DestroyMenu(menu);
    }
    return chosen;
}

// The same hand-over that the keys of a pick get, pause included, so that the window is
// active again before this process ends.
void ReturnFrontTo(WindowHandle target) {
    HWND window = WindowOfHandle(target);
    if (IsWindow(window)) {
        EndHandover(ForegroundHandover(GetForegroundWindow(), window));
    }
}

bool SendKeysTo(WindowHandle target, const Text& script) {
    return SendKeyScript(WindowOfHandle(target), script);
}

bool StartProgram(const Text& file, const Text& parameters) {
    return LaunchProgram(file, parameters);
}

bool OpenMenuFileForEditing(const MenuAction& edit) {
    return LaunchProgram(edit.File, edit.Parameters);
}

void TellUser(const Text& caption, const Text& text) {
    ShowMessage(caption, text);
}
