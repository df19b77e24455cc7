// The desktop functions of the launch sequence on KWin (launcher/desktop.h): each hands the
// request to the shell that does it. The fake-input connection and the single-instance lock
// belong to the desktop object, which ends both when it is closed.
#include <unistd.h>

#include <cstdlib>

#include "actions/send_keys_fake_input_wayland.h"
#include "launcher/desktop_kwin.h"
#include "launcher/desktop_linux.h"
#include "menu/linux_menu_names.h"
#include "menu/menu_file_io.h"
#include "menu/pointer_overlay_gtk.h"
#include "system/clock_posix.h"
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

// How long the keys wait for the window in front at start to be KWin's active window again once
// the overlay is gone, asking KWin's script again and again meanwhile.
const uint32_t kFrontWaitMs = 1000;

// The one window the run knows: the one in front at start.
const WindowHandle kFront = 1;

class KWinDesktop final : public LinuxDesktop {
  public:
    explicit KWinDesktop(std::unique_ptr<KWinSession> session)
        : LinuxDesktop(EnvironmentValue("WAYLAND_DISPLAY")), session_(std::move(session)) {}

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

    std::vector<Text> MenuNameCandidates(WindowHandle target) override {
        if (target != kFront) {
            return KWinMenuNames(Text(), Text(), Text());
        }
        return KWinMenuNames(ExecutableOfProcess(front_.Pid), front_.DesktopFileName,
                             front_.ResourceClass);
    }

    int PresentMenu(const AppContext& run) override {
        PointerGuess guess;
        guess.Known = front_.HasPointer;
        guess.X = front_.PointerX;
        guess.Y = front_.PointerY;
        return PresentMenuOnOverlay(run.Menu, guess);
    }

    // KWin gives the keyboard back to the window in front when the overlay goes, which
    // PresentMenu has waited for; SendKeysTo makes sure of the window.
    void ReturnFrontTo(WindowHandle) override {}

    // Fake input goes to the focus: only while the window in front at start is KWin's active
    // window again (a window closed or replaced meanwhile gets no keys; without a window in
    // front the keys go to the focus, whatever holds it). A KWin that does not answer the
    // script is not taken for a refusal: the keys go to the focus.
    bool SendKeysTo(WindowHandle target, const Text& script) override {
        if (target == kFront && !WaitForFront()) {
            return false;
        }
        return TypeFakeInputScript(*session_, script);
    }

  private:
    static const WindowHandle kOwner = 2;

    // True once KWin's script names the window in front at start as the active one, at most
    // kFrontWaitMs from now; true as well when the script gives no report at all.
    bool WaitForFront() {
        const uint32_t start = NowMs();
        for (;;) {
            Text report;
            KWinFront now;
            if (!ReadKWinFrontReportText(kReportWaitMs, report) ||
                !ReadKWinFrontReport(report, now)) {
                return true;
            }
            if (SameKWinWindow(front_, now)) {
                return true;
            }
            if (NowMs() - start >= kFrontWaitMs) {
                return false;
            }
        }
    }

    std::unique_ptr<KWinSession> session_;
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
