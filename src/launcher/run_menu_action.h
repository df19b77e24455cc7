// Carrying out the chosen menu entry.
#pragma once

#include "launcher/app_context.h"

// Carries out the action of the line at position `commandId` (from 1) of the menu lines, over
// the desktop's functions (launcher/desktop.h).
void RunMenuAction(const AppContext& context, int commandId);
