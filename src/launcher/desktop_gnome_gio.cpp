// The desktop functions of the launch sequence on GNOME Shell (launcher/desktop.h): each hands
// the request to Quickpick's Shell extension over the session bus. The bus connection, the
// seat's keymap and the single-instance lock belong to the desktop object.
#include <unistd.h>

#include "keys/fake_input_typing_xkb.h"
#include "keys/key_delivery.h"
#include "launcher/desktop_gnome.h"
#include "launcher/desktop_linux.h"
#include "menu/linux_menu_names.h"
#include "menu/pointer_overlay_gtk.h"
#include "system/clock_posix.h"
#include "system/gnome_shell_front.h"
#include "system/gnome_shell_gio.h"
#include "system/process_posix.h"
#include "system/seat_keymap_wayland.h"

namespace {

// The one window the run knows: the one in front at start.
const WindowHandle kFront = 1;
const WindowHandle kOwner = 2;

class GnomeDesktop final : public LinuxDesktop {
  public:
    GnomeDesktop(std::unique_ptr<GnomeShellClient> shell, Text keymap)
        : LinuxDesktop(EnvironmentValue("WAYLAND_DISPLAY")),
          shell_(std::move(shell)),
          keymap_(std::move(keymap)) {}

    // The extension reads the pointer with the window in front.
    bool ReadPointerPosition(ScreenPoint&) override { return false; }

    WindowHandle WindowInFront() override {
        front_ = GnomeFront();
        answer_ = shell_->Check();
        if (answer_ != GnomeShellAnswer::Answered || !shell_->ReadFront(front_)) {
            return 0;
        }
        return GnomeFrontKnown(front_) ? kFront : 0;
    }

    // Without an extension that answers there is no menu: the user is told why, once.
    WindowHandle OpenMenuOwner(const Text&) override {
        switch (answer_) {
            case GnomeShellAnswer::Answered:
                return kOwner;
            case GnomeShellAnswer::Missing:
                TellUser("Quickpick", GnomeExtensionMissingMessage());
                return 0;
            case GnomeShellAnswer::Refused:
                TellUser("Quickpick", GnomeCallerRefusedMessage(
                                          ExecutableOfProcess(static_cast<uint32_t>(getpid()))));
                return 0;
        }
        return 0;
    }
    void CloseMenuOwner(WindowHandle) override {}

    std::vector<Text> MenuNameCandidates(WindowHandle target) override {
        if (target != kFront) {
            return KWinMenuNames(Text(), Text(), Text());
        }
        // The GTK application id plays the part of KWin's desktop file name, the window
        // class (a Wayland window's app id, an X11 window's WM_CLASS class) its resource class.
        return KWinMenuNames(ExecutableOfProcess(front_.Pid), front_.AppId, front_.WmClass);
    }

    int PresentMenu(const AppContext& run) override {
        return shell_->ShowMenu(GnomeMenuEntries(run.Menu), front_.PointerX, front_.PointerY);
    }

    // The shell gives the focus back when its menu closes.
    void ReturnFrontTo(WindowHandle) override {}

    // The keys go to the focus, which the extension waits to be back at the window in front.
    // The shortcut's own keys go up first: the shell's keyboard state is one for every device,
    // so a Ctrl still held would make shortcuts of the keys.
    bool SendKeysTo(WindowHandle, const Text& script) override {
        uint32_t modifiers = 0;
        WaitForRelease(
            [&] { return shell_->ReadModifiers(modifiers) && GnomeModifiersHeld(modifiers); },
            WaitClock{NowMs, SleepMs});
        ShellTypingPlan plan;
        if (!PlanShellTyping(keymap_, front_.Layout, script, CapsLockIsOn(modifiers),
                             PastesWithShift(front_.WmClass, front_.AppId), plan)) {
            return false;
        }
        return shell_->Type(plan);
    }

  private:
    std::unique_ptr<GnomeShellClient> shell_;
    Text keymap_;
    GnomeFront front_;
    GnomeShellAnswer answer_ = GnomeShellAnswer::Missing;
};

}  // namespace

std::unique_ptr<Desktop> OpenGnomeDesktop(int& argc, char**& argv) {
    std::unique_ptr<GnomeShellClient> shell = GnomeShellClient::Open();
    if (shell == nullptr) {
        return nullptr;
    }
    Text keymap = ReadSeatKeymap();
    if (!StartGtkOnWayland(argc, argv)) {
        return nullptr;
    }
    return std::make_unique<GnomeDesktop>(std::move(shell), std::move(keymap));
}
