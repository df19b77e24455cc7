// Carrying out the chosen menu entry.
#pragma once

#include "launcher/app_context.h"
#include "launcher/desktop.h"

// Carries out the action of the line at position `commandId` (from 1) of the menu lines, over
// `desktop` (launcher/desktop.h).
void RunMenuAction(Desktop& desktop, const AppContext& context, int commandId);
