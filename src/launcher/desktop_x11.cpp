// The desktop functions of the launch sequence on an X desktop (launcher/desktop.h): each hands
// the request to the X11 shell that does it.
#include <X11/Xlib.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>

#include "actions/send_keys_x11.h"
#include "launcher/desktop.h"
#include "menu/linux_menu_names.h"
#include "menu/menu_file_io.h"
#include "menu/popup_menu_gtk.h"
#include "system/desktop_paths.h"
#include "system/front_window_x11.h"
#include "system/launch_program_gio.h"
#include "system/message_box_gtk.h"
#include "system/clock_posix.h"
#include "system/x11_session_x11.h"

namespace {

// The descriptor of the locked file; -1 while no lock is held.
int InstanceLock = -1;

// How long the hand-back waits for the window manager to show the target as active, and the
// pause after it before the first key, which gives the application time to take the focus.
const uint32_t kActivationWaitMs = 1000;
const uint32_t kActivationPollMs = 5;
const uint32_t kPauseBeforeKeysMs = 125;

Text EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? Text() : Text(value);
}

bool ManagerKeepsActiveWindow() {
    return ActiveWindowProperty() != 0;
}

// Asks the window manager to make `target` the active window, as a tool acting for the user
// (source indication 2) at a real server time, and waits until it is; true once it is active
// (at once when it is so already, or when no window manager keeps an active window: the
// focus then stays where it was). False when the window has gone.
bool GiveFrontBack(Window target) {
    if (!WindowExists(target)) {
        return false;
    }
    if (!ManagerKeepsActiveWindow() || ActiveWindowProperty() == target) {
        return true;
    }
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = target;
    message.xclient.message_type = SessionAtom("_NET_ACTIVE_WINDOW");
    message.xclient.format = 32;
    message.xclient.data.l[0] = 2;
    message.xclient.data.l[1] = static_cast<long>(ServerTime());
    message.xclient.data.l[2] = 0;
    XSendEvent(SessionDisplay(), SessionRoot(), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &message);
    XFlush(SessionDisplay());
    const uint32_t start = NowMs();
    while (ActiveWindowProperty() != target && NowMs() - start < kActivationWaitMs) {
        SleepMs(kActivationPollMs);
    }
    return WindowExists(target);
}

}  // namespace

// A lock that cannot be made at all (no folder to put it in) stops no run. The descriptor is
// closed on exec, so nothing this run starts inherits the lock.
bool ClaimSingleInstance(const Text&) {
    const Text path = LockFilePathOf(EnvironmentValue("XDG_RUNTIME_DIR"),
                                     EnvironmentValue("TMPDIR"), static_cast<uint32_t>(getuid()));
    const int descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0) {
        return true;
    }
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        close(descriptor);
        return false;
    }
    InstanceLock = descriptor;
    return true;
}

void ReleaseSingleInstance() {
    if (InstanceLock >= 0) {
        close(InstanceLock);
        InstanceLock = -1;
    }
}

bool ReadPointerPosition(ScreenPoint& where) {
    Window root = 0;
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    int windowX = 0;
    int windowY = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(SessionDisplay(), SessionRoot(), &root, &child, &rootX, &rootY, &windowX,
                       &windowY, &mask)) {
        return false;
    }
    where.X = rootX;
    where.Y = rootY;
    return true;
}

WindowHandle WindowInFront() {
    return FrontWindow();
}

// GTK's menu needs no window of ours: it is a popup of its own on the root window. The owner
// is the root window, so that the sequence has a handle to pass on.
WindowHandle OpenMenuOwner(const Text&) {
    return SessionRoot();
}

void CloseMenuOwner(WindowHandle) {}

Text MenuFolder(WindowHandle) {
    return MenuFolderOf(EnvironmentValue("XDG_CONFIG_HOME"), EnvironmentValue("HOME"));
}

std::vector<Text> MenuNameCandidates(WindowHandle target) {
    const Window window = static_cast<Window>(target);
    return LinuxMenuNames(ExecutableOfProcess(ProcessOfWindow(window)), ClassOfWindow(window));
}

int64_t QueryMenuPathSize(const Text& path) {
    return QueryPathSize(path);
}

bool LoadMenuFile(const Text& path, MenuLineList& lines) {
    return LoadMenuLines(path, lines);
}

// The menu takes no focus of its own (it is an override-redirect window with a grab), so the
// window in front stays the active one while it is up. What gives the front back afterwards is
// the sequence's: ReturnFrontTo after a dismissal, SendKeysTo before the keys of a pick.
int PresentMenu(const AppContext& run) {
    return PresentGtkMenu(run.Menu, run.AnchorPoint.X, run.AnchorPoint.Y);
}

void ReturnFrontTo(WindowHandle target) {
    GiveFrontBack(static_cast<Window>(target));
}

// No window in front: the keys go to the focus, whatever holds it.
bool SendKeysTo(WindowHandle target, const Text& script) {
    if (target != 0 && !GiveFrontBack(static_cast<Window>(target))) {
        return false;
    }
    SleepMs(kPauseBeforeKeysMs);
    return TypeX11Script(static_cast<Window>(target), script);
}

// The launch text is the program and its parameters joined again, as the menu line held them.
bool StartProgram(const Text& file, const Text& parameters) {
    return LaunchText(file + parameters);
}

bool OpenMenuFileForEditing(const MenuAction& edit) {
    return OpenTextFileForEditing(edit.Parameters);
}

void TellUser(const Text& caption, const Text& text) {
    ShowGtkMessage(caption, text, ServerTime());
}
