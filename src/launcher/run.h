// The launch sequence, the same on every desktop: from the single-instance claim to the chosen
// entry's action, over the functions of launcher/desktop.h.
#pragma once

#include "launcher/app_context.h"
#include "launcher/desktop.h"

// The program's name: the owner window's title and the name of the single-instance claim.
extern const char kProgramName[];

// One run on `desktop`: claims the single instance, notes the pointer and the window in front,
// opens the menu's owner, picks and reads the menu file (or tells the user it cannot be read),
// shows the menu and carries out the chosen entry; closes the owner again and gives up the claim
// before it returns. `run` is filled as the run goes (a fresh AppContext for each run). Every way
// out returns here, so the same desktop may run the sequence again.
void RunQuickpick(Desktop& desktop, AppContext& run);
