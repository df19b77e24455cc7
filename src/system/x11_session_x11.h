// The X connection of a run: GTK's own, opened once by the entry point, shared by every _x11
// file so that the menu, the keys and the window queries go through one connection.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

#include "text/text.h"

// Opens GTK on the X11 backend only (never Wayland: the program needs X to see the window in
// front and to type). False when there is no X display to open.
bool OpenX11Session(int& argc, char**& argv);

// The connection and its root window; null/0 before OpenX11Session succeeded.
Display* SessionDisplay();
Window SessionRoot();

// The atom of `name`, made when it does not exist yet.
Atom SessionAtom(const char* name);

// Calls that may fail on a window that has gone meanwhile run between these two: the error is
// caught rather than ending the process. EndErrorTrap says whether none occurred, after the
// requests have reached the server.
void BeginErrorTrap();
bool EndErrorTrap();

// A real timestamp of the server: the time of a property change on a window of our own,
// which is what window managers compare against their focus-stealing rules.
uint32_t ServerTime();
