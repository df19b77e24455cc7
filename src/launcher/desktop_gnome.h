// The Wayland desktop of GNOME Shell: Quickpick's own Shell extension (gnome-shell/) reads the
// window in front and the pointer, shows the menu at the pointer and types the keys; GTK on
// Wayland shows the messages.
#pragma once

#include <memory>

#include "launcher/desktop.h"

// Opens the GNOME desktop once the compositor is known to be GNOME Shell
// (launcher/desktop_choice.h): the session bus, the seat's keymap, then GTK on the Wayland
// backend. Null when there is no session bus or GTK cannot start. Without the extension the
// desktop still opens: each run then tells the user how to turn it on.
std::unique_ptr<Desktop> OpenGnomeDesktop(int& argc, char**& argv);
