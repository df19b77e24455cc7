// The desktop functions of the launch sequence on an X desktop (launcher/desktop.h): each hands
// the request to the shell that does it. The X connection and the single-instance lock belong
// to the desktop object, which ends both when it is closed.
#include "launcher/desktop_x11.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdlib>

#include "actions/send_keys_x11.h"
#include "launcher/desktop_linux.h"
#include "menu/linux_menu_names.h"
#include "menu/menu_file_io.h"
#include "menu/popup_menu_gtk.h"
#include "system/clock_posix.h"
#include "system/desktop_paths.h"
#include "system/front_window_x11.h"
#include "system/instance_lock_posix.h"
#include "system/launch_program_gio.h"
#include "system/message_box_gtk.h"
#include "system/process_posix.h"
#include "system/x11_session_x11.h"

namespace {

// How long the hand-back waits for the window manager to show the target as active. No fixed
// pause follows: the typer waits until the target can take its keys (WaitUntilReadyToType).
const uint32_t kActivationWaitMs = 1000;
const uint32_t kActivationPollMs = 5;

// True once `target` is the window manager's active window and the input focus is in it (or
// in another window of its application, such as its own dialog).
bool HoldsTheFront(X11Session& session, Window target) {
    return ActiveWindowProperty(session) == target && FocusIsWithClientOf(session, target);
}

// Asks the window manager to make `target` the active window, as a tool acting for the user
// (source indication 2) at a real server time, and waits, at most kActivationWaitMs, until it
// holds the front. True then, and at once when it holds it already or when no window manager
// keeps an active window (the focus then stays where it was). False when the window has gone,
// or when the front did not come to it in time: a window manager that refused the activation,
// or another program's window that took the focus meanwhile, would get the keys.
bool GiveFrontBack(X11Session& session, Window target) {
    if (!WindowExists(session, target)) {
        return false;
    }
    if (ActiveWindowProperty(session) == 0 || HoldsTheFront(session, target)) {
        return true;
    }
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = target;
    message.xclient.message_type = session.AtomOf("_NET_ACTIVE_WINDOW");
    message.xclient.format = 32;
    message.xclient.data.l[0] = 2;
    message.xclient.data.l[1] = static_cast<long>(session.ServerTime());
    message.xclient.data.l[2] = 0;
    XSendEvent(session.Connection(), session.Root(), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &message);
    XFlush(session.Connection());
    // Seen twice in a row, one poll apart: a program that snatches the focus straight back
    // leaves the target holding it for a moment only.
    const uint32_t start = NowMs();
    int seen = 0;
    while (seen < 2) {
        if (NowMs() - start >= kActivationWaitMs || !WindowExists(session, target)) {
            return false;
        }
        SleepMs(kActivationPollMs);
        seen = HoldsTheFront(session, target) ? seen + 1 : 0;
    }
    return true;
}

class X11Desktop final : public LinuxDesktop {
  public:
    explicit X11Desktop(std::unique_ptr<X11Session> session)
        : LinuxDesktop(DisplayString(session->Connection())), session_(std::move(session)) {}

    bool ReadPointerPosition(ScreenPoint& where) override {
        Window root = 0;
        Window child = 0;
        int rootX = 0;
        int rootY = 0;
        int windowX = 0;
        int windowY = 0;
        unsigned int mask = 0;
        if (!XQueryPointer(session_->Connection(), session_->Root(), &root, &child, &rootX, &rootY,
                           &windowX, &windowY, &mask)) {
            return false;
        }
        where.X = rootX;
        where.Y = rootY;
        return true;
    }

    WindowHandle WindowInFront() override { return FrontWindow(*session_); }

    // GTK's menu needs no window of ours: it is a popup of its own on the root window. The
    // owner is the root window, so that the sequence has a handle to pass on.
    WindowHandle OpenMenuOwner(const Text&) override { return session_->Root(); }

    void CloseMenuOwner(WindowHandle) override {}

    std::vector<Text> MenuNameCandidates(WindowHandle target) override {
        // The process of a window of another machine (ssh -X) is not this system's to look
        // up: its class alone names it.
        const WindowNaming naming = NamingOfWindow(*session_, static_cast<Window>(target));
        const bool local = IsThisMachine(naming.ClientMachine, ThisHostName());
        const Text executable = local ? ExecutableOfProcess(naming.Process) : Text();
        return LinuxMenuNames(executable, naming.Class);
    }

    // The menu takes no focus of its own (it is an override-redirect window with a grab), so
    // the window in front stays the active one while it is up. What gives the front back
    // afterwards is the sequence's: ReturnFrontTo after a dismissal, SendKeysTo before the
    // keys of a pick.
    int PresentMenu(const AppContext& run) override {
        return PresentGtkMenu(run.Menu, run.AnchorPoint.X, run.AnchorPoint.Y);
    }

    void ReturnFrontTo(WindowHandle target) override {
        GiveFrontBack(*session_, static_cast<Window>(target));
    }

    // No window in front: the keys go to the focus, whatever holds it. Typing stops, and this
    // says false, once the focus has left the target's application between two chunks.
    bool SendKeysTo(WindowHandle target, const Text& script) override {
        if (target != 0 && !GiveFrontBack(*session_, static_cast<Window>(target))) {
            return false;
        }
        return TypeX11Script(*session_, static_cast<Window>(target), script);
    }

  protected:
    uint32_t UserTime() override { return session_->ServerTime(); }

  private:
    std::unique_ptr<X11Session> session_;
};

}  // namespace

std::unique_ptr<Desktop> OpenX11Desktop(int& argc, char**& argv) {
    std::unique_ptr<X11Session> session = X11Session::Open(argc, argv);
    if (session == nullptr) {
        return nullptr;
    }
    return std::make_unique<X11Desktop>(std::move(session));
}

bool IsX11Desktop(const Desktop& desktop) {
    return dynamic_cast<const X11Desktop*>(&desktop) != nullptr;
}
