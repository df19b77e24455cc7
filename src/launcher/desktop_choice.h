// Which desktop a Linux run takes: the one program carries several and picks one at start from
// what the session offers, the way a windowing library picks among its compiled-in platforms.
#pragma once

#include <memory>
#include <vector>

#include "launcher/desktop.h"
#include "text/text.h"

enum class DesktopKind { Wayland, X11 };

// What the session says of itself at start: the environment's WAYLAND_DISPLAY and DISPLAY
// ("" when unset).
struct SessionFacts {
    Text WaylandDisplay;
    Text X11Display;
};

// The desktops worth trying for `facts`, best first; the entry point opens the first of them
// that the program carries and that opens. A Wayland session comes before X11 (an X display
// there is XWayland, which sees only its own windows); neither display set: none.
//   {"wayland-0", ":0"} -> {Wayland, X11}; {"", ":1"} -> {X11}; {"", ""} -> {}
std::vector<DesktopKind> DesktopsToTry(const SessionFacts& facts);

// The desktop's name in messages: "Wayland", "X11".
const char* DesktopName(DesktopKind kind);

// What a Wayland compositor lets Quickpick do, by the globals its registry lists. The
// desktop for a compositor is the first whose needs it meets; one that meets none is left to
// XWayland (the X11 desktop then sees XWayland's windows only). wlroots compositors (sway and
// others) offer all the Wayland desktop needs to everyone. KWin (its scripting on the session
// bus as org.kde.KWin) hides its fake input from clients it has not allowed: KWin lists it to
// Quickpick only when the installed .desktop file grants it, and without it Quickpick cannot
// type, which is worth telling the user how to mend. GNOME Shell (mutter, which lists
// gtk_shell1, with org.gnome.Shell on the session bus) offers a client none of it: there
// Quickpick's own Shell extension does the work, and the GNOME desktop tells the user how to
// turn it on where it is not.
enum class WaylandFlavour { Wlroots, KWin, KWinWithoutFakeInput, GnomeShell, None };

// The interfaces the wlroots desktop binds: the overlay the menu opens on (layer shell), the
// window in front (foreign toplevels) and Quickpick's own keyboard.
extern const char* const kWlrootsGlobals[3];

// The interfaces the KWin desktop binds: the overlay the menu opens on and KWin's fake input.
extern const char* const kKWinGlobals[2];

// The interface only mutter lists, GTK's private one.
extern const char kMutterGlobal[];

// Who owns which name on the session bus, as far as the flavour asks.
struct CompositorOnBus {
    bool KWin = false;        // org.kde.KWin
    bool GnomeShell = false;  // org.gnome.Shell
};

// The flavour of a compositor whose registry lists `interfaces` (names, in any order), on a
// session bus that holds `bus`.
//   {..., "zwlr_layer_shell_v1", "zwlr_foreign_toplevel_manager_v1",
//    "zwp_virtual_keyboard_manager_v1", ...} -> Wlroots, whatever the bus holds;
//   {"zwlr_layer_shell_v1", "org_kde_kwin_fake_input", ...}, KWin on the bus -> KWin;
//   the same without fake input -> KWinWithoutFakeInput; either without KWin on the bus,
//   or without a layer shell -> None; mutter's ("gtk_shell1", ...) with GNOME Shell on the
//   bus -> GnomeShell, without it (plain mutter) -> None
WaylandFlavour WaylandFlavourOf(const std::vector<Text>& interfaces,
                                const CompositorOnBus& bus = CompositorOnBus());

// A desktop the program carries, with the function that opens it for this session (GTK's
// arguments pass through); the function gives null when the session does not offer what the
// desktop needs.
struct DesktopEntry {
    DesktopKind Kind;
    std::unique_ptr<Desktop> (*Open)(int& argc, char**& argv);
};

// Opens the first desktop of DesktopsToTry(facts) that `carried` holds and that opens; null
// when none does.
std::unique_ptr<Desktop> OpenChosenDesktop(const SessionFacts& facts,
                                           const std::vector<DesktopEntry>& carried, int& argc,
                                           char**& argv);
