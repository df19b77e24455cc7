// The Linux entry point of the whole program (lib/quickpick/quickpick, which the quickpick
// command becomes when no resident takes its start): picks the desktop this session offers
// among those the program carries, runs the launch sequence (launcher/run.cpp) once on it and
// closes it again, always with exit code 0; --version and --help print a line or two and end.
// --resident runs the sequence once for every start handed over instead (launcher/resident_gio.h).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "launcher/desktop_choice.h"
#include "launcher/desktop_wayland.h"
#include "launcher/desktop_x11.h"
#include "launcher/last_resort.h"
#include "launcher/resident_gio.h"
#include "launcher/run.h"
#include "menu/popup_menu_gtk.h"
#include "quickpick_version.h"
#include "system/desktop_paths.h"
#include "system/handover.h"
#include "system/x_errors_x11.h"

namespace {

const char kUsage[] =
    "usage: quickpick [--resident]\n"
    "Shows the menu of the application in front at the mouse pointer and carries out the\n"
    "entry you pick. Bind it to a shortcut key of your desktop. Menu files live in\n"
    "$XDG_CONFIG_HOME/quickpick (~/.config/quickpick): <application>.pop, <window class>.pop,\n"
    "default.pop.\n"
    "  --resident  stay running in the foreground with the menus read, and show the menu of\n"
    "              every later quickpick at once (quickpick then only hands its start over)\n";

const char kNoDisplay[] =
    "quickpick: no display to open (WAYLAND_DISPLAY and DISPLAY are unset or refused): "
    "Quickpick needs a wlroots Wayland compositor (sway and others), KDE Plasma's KWin, GNOME "
    "Shell or an X11 session\n";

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
// Every other argument but --resident is ignored.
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

bool AsksForResident(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--resident") == 0) {
            return true;
        }
    }
    return false;
}

// The resident on `desktop`, listening for the display the quickpick command names.
int RunAsResident(Desktop& desktop) {
    LogUntrappedXErrors();
    WarmUpGtkMenus(IsX11Desktop(desktop));
    const Text display =
        HandoverDisplayOf(EnvironmentValue("WAYLAND_DISPLAY"), EnvironmentValue("DISPLAY"));
    const LockPlace place = HandoverPlaceOf(EnvironmentValue("XDG_RUNTIME_DIR"),
                                            EnvironmentValue("TMPDIR"), getuid(), display);
    return RunResident(desktop, place,
                       MenuFolderOf(EnvironmentValue("XDG_CONFIG_HOME"), EnvironmentValue("HOME")));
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
    if (AsksForResident(argc, argv)) {
        return RunAsResident(*desktop);
    }
    // Memory that cannot be had ends the run where it is, quietly, as every run ends. No key
    // can be down then: typing allocates everything before its first key event, Xlib's
    // requests report a failure instead of throwing, and what typing presses and borrows is
    // given back by its owners on every way out.
    AppContext run;
    RunUnlessAllocationFails([&] { RunQuickpick(*desktop, run); }, nullptr);
    return 0;
}
