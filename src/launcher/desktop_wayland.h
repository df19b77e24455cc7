// The Wayland desktop of wlroots compositors (sway and others): GTK on Wayland with
// gtk-layer-shell for the menu and the messages, the compositor's window list for the window
// in front (and sway's IPC for its process), Quickpick's own virtual keyboard for the keys.
// KWin, which offers none of these to every client, is a desktop of its own beside it.
#pragma once

#include <memory>

#include "launcher/desktop.h"

// Opens the Wayland desktop: reads what the compositor offers first, on a connection of its
// own, and only when it is a wlroots one (WaylandFlavourOf) starts GTK on the Wayland
// backend; KWin listing fake input gets the KWin desktop (OpenKWinDesktop). Null, after
// saying once on standard error that XWayland is used instead (and, for a KWin that hides
// its fake input, how to allow it), when the compositor does not offer what a desktop
// needs; null when GTK cannot start.
std::unique_ptr<Desktop> OpenWaylandDesktop(int& argc, char**& argv);
