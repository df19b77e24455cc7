// The Linux entry point: picks the desktop this session offers among those the program
// carries, runs the launch sequence (launcher/run.cpp) once on it and closes it again. The
// program takes no arguments and always ends with exit code 0; --version and --help print a
// line or two and end.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "launcher/desktop_choice.h"
#include "launcher/desktop_wayland.h"
#include "launcher/desktop_x11.h"
#include "launcher/last_resort.h"
#include "launcher/run.h"
#include "quickpick_version.h"

namespace {

const char kUsage[] =
    "usage: quickpick\n"
    "Shows the menu of the application in front at the mouse pointer and carries out the\n"
    "entry you pick. Bind it to a shortcut key of your desktop. Menu files live in\n"
    "$XDG_CONFIG_HOME/quickpick (~/.config/quickpick): <application>.pop, <window class>.pop,\n"
    "default.pop.\n";

const char kNoDisplay[] =
    "quickpick: no display to open (WAYLAND_DISPLAY and DISPLAY are unset or refused): "
    "Quickpick needs a wlroots Wayland compositor (sway and others), KDE Plasma's KWin or an "
    "X11 session\n";

// The desktops this program carries.
const std::vector<DesktopEntry>& CarriedDesktops() {
    static const std::vector<DesktopEntry> carried{{DesktopKind::Wayland, OpenWaylandDesktop},
                                                   {DesktopKind::X11, OpenX11Desktop}};
    return carried;
}

Text EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? Text() : Text(value);
}

// True when the command line asks for the version or the help text, which is then printed.
// Every other argument is ignored: the program takes none.
bool AnswerInformationRequest(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("quickpick %s\n", QP_VERSION_STRING);
            return true;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kUsage, stdout);
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (AnswerInformationRequest(argc, argv)) {
        return 0;
    }
    SessionFacts facts;
    facts.WaylandDisplay = EnvironmentValue("WAYLAND_DISPLAY");
    facts.X11Display = EnvironmentValue("DISPLAY");
    std::unique_ptr<Desktop> desktop = OpenChosenDesktop(facts, CarriedDesktops(), argc, argv);
    if (desktop == nullptr) {
        std::fputs(kNoDisplay, stderr);
        return 0;
    }
    // Memory that cannot be had ends the run where it is, quietly, as every run ends. No key
    // can be down then: typing allocates everything before its first key event, Xlib's
    // requests report a failure instead of throwing, and what typing presses and borrows is
    // given back by its owners on every way out.
    AppContext run;
    RunUnlessAllocationFails([&] { RunQuickpick(*desktop, run); }, nullptr);
    return 0;
}
