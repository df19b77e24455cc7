// What Quickpick learns from KWin of the window in front: a KWin script, loaded for one
// moment, reads the active window and the pointer and calls back to a name Quickpick owns on
// the session bus. This file makes the script and reads its report; the bus is
// system/kwin_script_gio.h's.
#pragma once

#include <cstdint>

#include "text/text.h"

// The script that reports the active window and the pointer with one call of `method` on
// `service` at object `path`, interface `interface`, its one string argument the report:
// five lines, the window's resourceClass, desktopFileName and pid, then the pointer's x and
// y (whole numbers). No window active: the first three are "", "", "0". Line breaks in the
// names become spaces. Works with KWin 5.27 (workspace.activeClient) and 6
// (workspace.activeWindow).
Text KWinFrontScript(const Text& service, const Text& path, const Text& interface,
                     const Text& method);

struct KWinFront {
    Text ResourceClass;
    Text DesktopFileName;
    uint32_t Pid = 0;
    bool HasPointer = false;
    int PointerX = 0;
    int PointerY = 0;
};

// Reads the script's report into `front`; false, with `front` left as it was, when `report`
// is not five lines. A pid or a coordinate that is not a number reads as none (0, no
// pointer).
//   "sink\nsink\n42\n400\n300" -> {"sink", "sink", 42, pointer at 400,300}
//   "\n\n0\n-5\n7" -> no window, pointer at -5,7; "a\nb" -> false
bool ReadKWinFrontReport(const Text& report, KWinFront& front);

// True when two reports name the same window: the same pid, resource class and desktop file
// name, and at least one of them said. KWin's scripts give a window no other name that two
// reports could compare.
//   {"sink", "sink", 42} and {"sink", "sink", 42} -> true; pid 43 -> false; no window -> false
bool SameKWinWindow(const KWinFront& one, const KWinFront& other);
