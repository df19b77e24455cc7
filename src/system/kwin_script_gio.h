// KWin's scripting over the session bus (GDBus): whether KWin is there, and one KWin script
// run for a moment to report the window in front (system/kwin_front.h makes the script and
// reads what it says).
#pragma once

#include <cstdint>

#include "text/text.h"

// True when `name` has an owner on the session bus; false also when there is no bus.
bool SessionBusNameHasOwner(const char* name);

// Loads KWinFrontScript into KWin (org.kde.KWin /Scripting loadScript), runs it, and waits
// at most `waitMs` for its report, which it sends to a name this process owns on the session
// bus meanwhile; then stops and unloads the script and gives the name up again. False, with
// `report` empty, when there is no bus or no KWin, the script could not run, or no report
// came in time.
bool ReadKWinFrontReportText(uint32_t waitMs, Text& report);
