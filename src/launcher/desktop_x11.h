// The X11 desktop: GTK on X11 for the menu and the messages, Xlib, XTest and XRes for the
// window in front and the keys.
#pragma once

#include <memory>

#include "launcher/desktop.h"

// Opens the X11 desktop (GTK on the X11 backend, its X connection); null when there is no X
// display to open.
std::unique_ptr<Desktop> OpenX11Desktop(int& argc, char**& argv);

// True when `desktop` is one that OpenX11Desktop opened.
bool IsX11Desktop(const Desktop& desktop);
