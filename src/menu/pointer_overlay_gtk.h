// The menu on a Wayland compositor with a layer shell: a client learns where the pointer is
// only when it enters a surface of the client's own, and a menu needs a parent surface. So
// the menu opens on a transparent overlay over the whole output the pointer is on, which
// holds the keyboard while it is there.
#pragma once

#include <vector>

#include "menu/menu_shape.h"
#include "menu/overlay_point.h"

// Starts GTK on its Wayland backend only; false when it cannot connect. GTK stays open for
// the rest of the process.
bool StartGtkOnWayland(int& argc, char**& argv);

// How long the overlays wait for the pointer to enter one of them before the menu opens where
// ChooseOverlayPoint says (a seat without a pointer sends no enter). The enter comes some
// 10 ms after an overlay is mapped. The same bound holds for the keyboard to come to the
// overlay chosen.
const uint32_t kPointerEnterWaitMs = 500;

// Shows an overlay over each output (gtk-layer-shell, the overlay layer, anchored to every
// edge), waits for the pointer to enter one, and shows the menu of `steps` with its top-left
// corner at the pointer on that overlay, which takes the keyboard (PresentGtkMenu on its
// window; ChooseOverlayPoint when the pointer never entered): the chosen item's command
// identifier, 0 when the menu was dismissed (Escape, a click outside it) or could not be
// shown. The overlays are gone, as far as the compositor knows, when it returns.
int PresentMenuOnOverlay(const std::vector<MenuStep>& steps,
                         const PointerGuess& guess = PointerGuess());
