// The popup menu of the Linux desktops: a GTK 3 menu built from the menu's shape.
#pragma once

#include <cstdint>
#include <vector>

#include "menu/menu_shape.h"

typedef struct _GdkWindow GdkWindow;

// The longest time the menu keeps trying to take the pointer and keyboard while something
// else (whatever caught the shortcut key) still holds a grab.
const uint32_t kMenuGrabRetryMs = 2000;

// Shows the menu of `steps` with its top-left corner at (x, y) of `anchor` and waits for the
// user: the chosen item's command identifier; 0 when the menu was dismissed (Escape, a click
// outside), has no entry at all, or could not be shown within kMenuGrabRetryMs. With no
// anchor (X11) the menu pops up on the root window and (x, y) are the screen's pixels; with
// one (a Wayland overlay) it is the menu's parent and (x, y) are in its own units.
int PresentGtkMenu(const std::vector<MenuStep>& steps, int x, int y, GdkWindow* anchor = nullptr);

// Builds a menu like the ones PresentGtkMenu shows and lays it out, then destroys it: GTK
// loads the theme's styles and the fonts on its first menu, so that a process that keeps
// running (a resident Quickpick) does it once at its start rather than within the first
// shortcut. Laying out alone leaves about 25 ms of the first popup (fonts looked up for the
// menu as it is popped up), so with `popUpOffScreen` (X11, where a menu may be placed anywhere
// on the root window) the menu is also popped up once far outside the screen, unseen, and
// taken down again at once; that popup holds the pointer and keyboard for the few
// milliseconds it is up, and is skipped, as a refused grab is, when another client holds
// them. No effect before GTK has a display.
void WarmUpGtkMenus(bool popUpOffScreen);
