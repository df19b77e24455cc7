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
