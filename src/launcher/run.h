// The launch sequence, the same on every desktop: from the single-instance claim to the chosen
// entry's action, over the functions of launcher/desktop.h.
#pragma once

#include "launcher/app_context.h"

// The run's one record; RunQuickpick fills it as it goes.
extern AppContext App;

// The program's name: the owner window's title and the name of the single-instance claim.
extern const char kProgramName[];

// One run: claims the single instance, notes the pointer and the window in front, opens the
// menu's owner, picks and reads the menu file (or tells the user it cannot be read), shows the
// menu and carries out the chosen entry; closes the owner again before it returns. Every way out
// returns here; the platform's entry point ends the process after it.
void RunQuickpick();
