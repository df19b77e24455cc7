// The Wayland desktop of KWin (KDE Plasma 5.27 and later): a KWin script over the session bus
// for the window in front and the pointer, the same layer-shell overlay and GtkMenu as on
// wlroots for the menu, KWin's fake input for the keys.
#pragma once

#include <memory>

#include "launcher/desktop.h"

// Opens the KWin desktop once the compositor is known to be KWin listing fake input to this
// program (launcher/desktop_wayland.h tells): binds fake input on a connection of its own,
// then starts GTK on the Wayland backend. Null when either fails.
std::unique_ptr<Desktop> OpenKWinDesktop(int& argc, char**& argv);
