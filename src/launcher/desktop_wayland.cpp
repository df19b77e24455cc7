// The desktop functions of the launch sequence on a wlroots compositor (launcher/desktop.h):
// each hands the request to the shell that does it. Quickpick's connection and the
// single-instance lock belong to the desktop object, which ends both when it is closed.
#include "launcher/desktop_wayland.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "actions/send_keys_wayland.h"
#include "launcher/desktop_choice.h"
#include "launcher/desktop_gnome.h"
#include "launcher/desktop_kwin.h"
#include "launcher/desktop_linux.h"
#include "menu/linux_menu_names.h"
#include "menu/menu_file_io.h"
#include "menu/pointer_overlay_gtk.h"
#include "system/clock_posix.h"
#include "system/desktop_paths.h"
#include "system/instance_lock_posix.h"
#include "system/kwin_script_gio.h"
#include "system/launch_program_gio.h"
#include "system/message_box_gtk.h"
#include "system/process_posix.h"
#include "system/sway_ipc_posix.h"
#include "system/sway_tree.h"
#include "system/wayland_session_wayland.h"

namespace {

// How long the keys wait for the window in front to have the keyboard again once the overlay
// is gone, and how often the compositor's list is read meanwhile.
const uint32_t kFrontWaitMs = 1000;
const uint32_t kFrontPollMs = 5;

const char kXWaylandUsed[] =
    "quickpick: this Wayland compositor does not offer a layer shell, its window list and "
    "virtual keyboards to clients: using XWayland, which sees only X11 windows\n";

const char kFakeInputHidden[] =
    "quickpick: KWin does not let this program type (its fake input): a .desktop file in an "
    "applications folder (/usr/share/applications, ~/.local/share/applications) whose Exec= "
    "is this program's absolute path and which says "
    "X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input allows it; the Debian package installs "
    "one for /usr/lib/quickpick/quickpick, the program the quickpick command starts; using "
    "XWayland meanwhile, which sees only X11 windows\n";

// The window in front as read at start, before anything of Quickpick's was shown: the
// compositor's list gives the app id, sway's tree the process.
struct FrontWindow {
    uint64_t Id = 0;
    Text AppId;
    uint32_t Pid = 0;
};

class WaylandDesktop final : public LinuxDesktop {
  public:
    explicit WaylandDesktop(std::unique_ptr<WaylandSession> session)
        : LinuxDesktop(EnvironmentValue("WAYLAND_DISPLAY")), session_(std::move(session)) {}

    // A Wayland client learns where the pointer is only when it enters a surface of its own:
    // PresentMenu reads it from the overlay the menu opens on.
    bool ReadPointerPosition(ScreenPoint&) override { return false; }

    WindowHandle WindowInFront() override {
        front_ = FrontWindow();
        session_->Refresh();
        const ListedWindow* activated = session_->ActivatedWindow();
        if (activated == nullptr) {
            return 0;
        }
        front_.Id = activated->Id;
        front_.AppId = activated->AppId;
        const SwayWindow sway = FocusedSwayWindow(SwayTreeAt(EnvironmentValue("SWAYSOCK")));
        // Only when sway names the same window: the tree and the list are read apart.
        if (sway.Found && sway.Pid > 0 &&
            (sway.AppId == activated->AppId || sway.X11Class == activated->AppId)) {
            front_.Pid = static_cast<uint32_t>(sway.Pid);
        }
        return front_.Id;
    }

    // The menu's parent is the overlay PresentMenu opens; the owner is a handle for the
    // sequence to pass on.
    WindowHandle OpenMenuOwner(const Text&) override { return kOwner; }
    void CloseMenuOwner(WindowHandle) override {}

    std::vector<Text> MenuNameCandidates(WindowHandle target) override {
        if (target == 0 || target != front_.Id) {
            return WaylandMenuNames(Text(), Text());
        }
        return WaylandMenuNames(ExecutableOfProcess(front_.Pid), front_.AppId);
    }

    int PresentMenu(const AppContext& run) override { return PresentMenuOnOverlay(run.Menu); }

    // The compositor gives the keyboard back to the window in front when the overlay goes.
    void ReturnFrontTo(WindowHandle target) override { WaitForFront(target); }

    // No window in front: the keys go to the focus, whatever holds it.
    bool SendKeysTo(WindowHandle target, const Text& script) override {
        if (target != 0 && !WaitForFront(target)) {
            return false;
        }
        return TypeWaylandScript(*session_, script);
    }

  private:
    static const WindowHandle kOwner = 1;

    // True once `target` is the compositor's activated window, at most kFrontWaitMs from now;
    // false when it has closed or another window holds the front.
    bool WaitForFront(WindowHandle target) {
        const uint32_t start = NowMs();
        for (;;) {
            if (!session_->Refresh()) {
                return false;
            }
            const ListedWindow* window = session_->WindowOf(target);
            if (window == nullptr || window->Closed) {
                return false;
            }
            if (window->Activated) {
                return true;
            }
            if (NowMs() - start >= kFrontWaitMs) {
                return false;
            }
            SleepMs(kFrontPollMs);
        }
    }

    std::unique_ptr<WaylandSession> session_;
    FrontWindow front_;
};

}  // namespace

std::unique_ptr<Desktop> OpenWaylandDesktop(int& argc, char**& argv) {
    const std::vector<Text> globals = ListWaylandGlobals();
    WaylandFlavour flavour = WaylandFlavourOf(globals);
    if (flavour == WaylandFlavour::None) {
        // Only a compositor that is no wlroots one is asked whether it is KWin.
        CompositorOnBus bus;
        bus.KWin = SessionBusNameHasOwner("org.kde.KWin");
        bus.GnomeShell = SessionBusNameHasOwner("org.gnome.Shell");
        flavour = WaylandFlavourOf(globals, bus);
    }
    switch (flavour) {
        case WaylandFlavour::KWin:
            return OpenKWinDesktop(argc, argv);
        case WaylandFlavour::GnomeShell:
            return OpenGnomeDesktop(argc, argv);
        case WaylandFlavour::KWinWithoutFakeInput:
            std::fputs(kFakeInputHidden, stderr);
            return nullptr;
        case WaylandFlavour::None:
            std::fputs(kXWaylandUsed, stderr);
            return nullptr;
        case WaylandFlavour::Wlroots:
            break;
    }
    std::unique_ptr<WaylandSession> session = WaylandSession::Open();
    if (session == nullptr) {
        std::fputs(kXWaylandUsed, stderr);
        return nullptr;
    }
    if (!StartGtkOnWayland(argc, argv)) {
        return nullptr;
    }
    return std::make_unique<WaylandDesktop>(std::move(session));
}
