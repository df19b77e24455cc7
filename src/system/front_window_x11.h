// The window in front on an X desktop and what it says about its application.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

#include "system/x11_session_x11.h"
#include "text/text.h"

// The window the user works in: the root window's _NET_ACTIVE_WINDOW when the window manager
// lists that property in _NET_SUPPORTED, else the input focus walked up (or down, from a
// frame) to the top-level client, the window with WM_STATE; 0 when there is none.
Window FrontWindow(X11Session& session);

// The top-level client window that holds the input focus (the focus walked up, or down from a
// frame, to the window with WM_STATE); 0 when the focus is on no window or on the root.
Window FocusedClient(X11Session& session);

// True when the input focus is in `target` or in another top-level window of the same
// process (a dialog of the application); false when it is elsewhere or on no window.
bool FocusIsWithClientOf(X11Session& session, Window target);

// True when the window manager lists `hint` (an atom's name: "_NET_ACTIVE_WINDOW") in the root
// window's _NET_SUPPORTED; false without a window manager that keeps that list.
bool ManagerSupports(X11Session& session, const char* hint);

// The window manager's active window, 0 when it names none or keeps no such property.
Window ActiveWindowProperty(X11Session& session);

// The process behind `window`: the X server's own answer (XRes, the client's socket peer)
// first, the window's _NET_WM_PID second; 0 when neither is known.
uint32_t ProcessOfWindow(X11Session& session, Window window);

// What names the application of `window`, all asked for at once so that the reads share their
// round trips to the server: its WM_CLIENT_MACHINE, the machine its client runs on as the
// client says it ("" when it has none); the class part of its WM_CLASS ("Gnome-terminal", ""
// when it has none); its process as ProcessOfWindow finds it. All empty for window 0.
struct WindowNaming {
    Text ClientMachine;
    Text Class;
    uint32_t Process = 0;
};
WindowNaming NamingOfWindow(X11Session& session, Window window);

// True while `window` exists.
bool WindowExists(X11Session& session, Window window);
