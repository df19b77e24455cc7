// The menu on a Wayland compositor with a layer shell: a client learns where the pointer is
// only when it enters a surface of the client's own, and a menu needs a parent surface. So
// the menu opens on a transparent overlay over the whole output, which holds the keyboard
// while it is there.
#pragma once

#include <vector>

#include "menu/menu_shape.h"

// Starts GTK on its Wayland backend only; false when it cannot connect. GTK stays open for
// the rest of the process.
bool StartGtkOnWayland(int& argc, char**& argv);

// How long the overlay waits for the pointer to enter it before it takes the output's centre.
// The enter comes some 10 ms after the overlay is mapped; an output the pointer is not on
// never sends one.
const uint32_t kPointerEnterWaitMs = 500;

// Where the pointer is thought to be when it never enters the overlay (KWin's scripts read
// it), in the overlay's coordinates; unknown: the output's centre is taken.
struct PointerGuess {
    bool Known = false;
    int X = 0;
    int Y = 0;
};

// Shows the overlay (gtk-layer-shell, the overlay layer, anchored to every edge of the output
// the compositor picks, keyboard exclusive), waits for the pointer to enter it, and shows the
// menu of `steps` with its top-left corner at the pointer (PresentGtkMenu on the overlay's
// window; `guess` when the pointer never entered): the chosen item's command identifier, 0 when the
// menu was dismissed (Escape, a click outside it) or could not be shown. The overlay is gone, as
// far as the compositor knows, when it returns.
int PresentMenuOnOverlay(const std::vector<MenuStep>& steps,
                         const PointerGuess& guess = PointerGuess());
