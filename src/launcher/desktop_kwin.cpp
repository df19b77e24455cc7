// The desktop functions of the launch sequence on KWin (launcher/desktop.h): each hands the
// request to the shell that does it. The fake-input connection and the single-instance lock
// belong to the desktop object, which ends both when it is closed.
#include "launcher/desktop_kwin.h"

#include <unistd.h>

#include <cstdlib>

#include "actions/send_keys_fake_input_wayland.h"
#include "menu/linux_menu_names.h"
#include "menu/menu_file_io.h"
#include "menu/pointer_overlay_gtk.h"
#include "system/desktop_paths.h"
#include "system/instance_lock_posix.h"
#include "system/kwin_front.h"
#include "system/kwin_script_gio.h"
#include "system/kwin_session_wayland.h"
#include "system/launch_program_gio.h"
#include "system/message_box_gtk.h"
#include "system/process_posix.h"

namespace {

// How long the window in front is waited for from KWin's script: run() returns after some
// 7 ms and the report follows at once, but a busy KWin may take longer.
const uint32_t kReportWaitMs = 1000;

// The one window the run knows: the one in front at start.
const WindowHandle kFront = 1;

Text EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? Text() : Text(value);
}

class KWinDesktop final : public Desktop {
  public:
    explicit KWinDesktop(std::unique_ptr<KWinSession> session) : session_(std::move(session)) {}

    bool ClaimSingleInstance(const Text&) override {
        const uint32_t user = static_cast<uint32_t>(getuid());
        return lock_.Claim(
            LockPlaceOf(EnvironmentValue("XDG_RUNTIME_DIR"), EnvironmentValue("TMPDIR"), user,
                        EnvironmentValue("WAYLAND_DISPLAY")),
            user);
    }

    void ReleaseSingleInstance() override { lock_.Release(); }

    // Where the pointer is in the overlay's coordinates is read when it enters the overlay;
    // the script's position stands in for it in PresentMenu.
    bool ReadPointerPosition(ScreenPoint&) override { return false; }

    // KWin's script reads the active window before anything of Quickpick's is shown.
    WindowHandle WindowInFront() override {
        front_ = KWinFront();
        Text report;
        if (!ReadKWinFrontReportText(kReportWaitMs, report) ||
            !ReadKWinFrontReport(report, front_)) {
            front_ = KWinFront();
            return 0;
        }
        const bool any =
            !front_.ResourceClass.empty() || !front_.DesktopFileName.empty() || front_.Pid != 0;
        return any ? kFront : 0;
    }

    WindowHandle OpenMenuOwner(const Text&) override { return kOwner; }
    void CloseMenuOwner(WindowHandle) override {}

    Text MenuFolder(WindowHandle) override {
        return MenuFolderOf(EnvironmentValue("XDG_CONFIG_HOME"), EnvironmentValue("HOME"));
    }

    std::vector<Text> MenuNameCandidates(WindowHandle target) override {
        if (target != kFront) {
            return KWinMenuNames(Text(), Text(), Text());
        }
        return KWinMenuNames(ExecutableOfProcess(front_.Pid), front_.DesktopFileName,
                             front_.ResourceClass);
    }

    int64_t QueryMenuPathSize(const Text& path) override { return QueryPathSize(path); }

    bool LoadMenuFile(const Text& path, MenuLineList& lines) override {
        return LoadMenuLines(path, lines);
    }

    int PresentMenu(const AppContext& run) override {
        PointerGuess guess;
        guess.Known = front_.HasPointer;
        guess.X = front_.PointerX;
        guess.Y = front_.PointerY;
        return PresentMenuOnOverlay(run.Menu, guess);
    }

    // KWin gives the keyboard back to the window in front when the overlay goes, which
    // PresentMenu has waited for.
    void ReturnFrontTo(WindowHandle) override {}

    // The keys go to the focus, whatever holds it.
    bool SendKeysTo(WindowHandle, const Text& script) override {
        return TypeFakeInputScript(*session_, script);
    }

    bool StartProgram(const Text& file, const Text& parameters) override {
        return ShowUnlessStarted(LaunchText(file + parameters), 0);
    }

    // Nothing to edit the menu file with is said as a failed launch is.
    bool OpenMenuFileForEditing(const MenuAction& edit) override {
        return ShowUnlessStarted(OpenTextFileForEditing(edit.Parameters), 0);
    }

    void TellUser(const Text& caption, const Text& text) override {
        ShowGtkMessage(caption, text, 0);
    }

  private:
    static const WindowHandle kOwner = 2;

    std::unique_ptr<KWinSession> session_;
    InstanceLock lock_;
    KWinFront front_;
};

}  // namespace

std::unique_ptr<Desktop> OpenKWinDesktop(int& argc, char**& argv) {
    std::unique_ptr<KWinSession> session = KWinSession::Open();
    if (session == nullptr || !StartGtkOnWayland(argc, argv)) {
        return nullptr;
    }
    return std::make_unique<KWinDesktop>(std::move(session));
}
