// The desktop functions of the launch sequence on Windows (launcher/desktop.h): each hands the
// request to the Win32 shell that does it. The single-instance mutex belongs to the desktop
// object, which gives it up when it is closed.
#include "launcher/desktop_win32.h"

#include <windows.h>

#include "actions/send_key_script_win32.h"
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

class Win32Desktop final : public Desktop {
  public:
    ~Win32Desktop() override { ReleaseSingleInstance(); }

    // A second instance gets a handle to the existing mutex with ERROR_ALREADY_EXISTS, and closes
    // it again. A mutex that cannot be made at all stops no run.
    bool ClaimSingleInstance(const Text& name) override {
        HANDLE mutex = CreateMutexA(nullptr, TRUE, name.c_str());
        if (GetLastError() == ERROR_ALREADY_EXISTS) {
            if (mutex != nullptr) {
                CloseHandle(mutex);
            }
            return false;
        }
        instanceMutex_ = mutex;
        return true;
    }

    void ReleaseSingleInstance() override {
        if (instanceMutex_ != nullptr) {
            ReleaseMutex(instanceMutex_);
            CloseHandle(instanceMutex_);
            instanceMutex_ = nullptr;
        }
    }

    // GetCursorPos does not promise to leave its argument alone when it fails.
    bool ReadPointerPosition(ScreenPoint& where) override {
        POINT pointer{0, 0};
        if (!GetCursorPos(&pointer)) {
            return false;
        }
        where.X = pointer.x;
        where.Y = pointer.y;
        return true;
    }

    WindowHandle WindowInFront() override { return HandleOfWindow(GetForegroundWindow()); }

    WindowHandle OpenMenuOwner(const Text& title) override {
        return HandleOfWindow(OpenOwnerWindow(title));
    }

    void CloseMenuOwner(WindowHandle owner) override { CloseOwnerWindow(WindowOfHandle(owner)); }

    // The module path of the process that owns `owner` is asked first; when it cannot be read
    // (psapi missing, the query refused) the path comes from this process's own module, so that
    // menu files are never looked for in the current folder.
    Text MenuFolder(WindowHandle owner) override {
        Text path = ModulePathOfWindow(WindowOfHandle(owner));
        if (path.empty()) {
            path = OwnModulePath();
        }
        return PathDirPart(path);
    }

    std::vector<Text> MenuNameCandidates(WindowHandle target) override {
        return {AppNameOfImagePath(ImagePathOfWindow(WindowOfHandle(target))), kDefaultAppName};
    }

    int64_t QueryMenuPathSize(const Text& path) override { return QueryPathSize(path); }

    bool LoadMenuFile(const Text& path, MenuLineList& lines) override {
        return LoadMenuLines(path, lines);
    }

    // The menu handles end with the call.
    int PresentMenu(const AppContext& run) override {
        HMENU menu = BuildPopupMenuOfShape(run.Menu);
        const int chosen =
            PresentPopupMenu(WindowOfHandle(run.TargetWindow), WindowOfHandle(run.OwnerWindow),
                             menu, POINT{run.AnchorPoint.X, run.AnchorPoint.Y});
        if (menu != nullptr) {
            DestroyMenu(menu);
        }
        return chosen;
    }

    // The same hand-over that the keys of a pick get, pause included, so that the window is
    // active again before this process ends.
    void ReturnFrontTo(WindowHandle target) override {
        HWND window = WindowOfHandle(target);
        if (IsWindow(window)) {
            EndHandover(ForegroundHandover(GetForegroundWindow(), window));
        }
    }

    bool SendKeysTo(WindowHandle target, const Text& script) override {
        return SendKeyScript(WindowOfHandle(target), script);
    }

    bool StartProgram(const Text& file, const Text& parameters) override {
        return LaunchProgram(file, parameters);
    }

    bool OpenMenuFileForEditing(const MenuAction& edit) override {
        return LaunchProgram(edit.File, edit.Parameters);
    }

    void TellUser(const Text& caption, const Text& text) override { ShowMessage(caption, text); }

  private:
    HANDLE instanceMutex_ = nullptr;  // the single-instance mutex; null while none is held
};

}  // namespace

std::unique_ptr<Desktop> OpenWin32Desktop() {
    return std::make_unique<Win32Desktop>();
}
