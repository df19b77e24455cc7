// The run's one state record, filled step by step by the launch sequence (launcher/run.cpp).
// It holds no type of any desktop: windows are opaque handles and the menu is its shape.
#pragma once

#include <cstdint>
#include <vector>

#include "menu/menu_file.h"
#include "menu/menu_shape.h"
#include "text/text.h"

// A window as the desktop names it (an HWND on Windows, an X window id on X11), carried as an
// integer wide enough for both; 0 is no window.
using WindowHandle = uint64_t;

// A point on the screen in the desktop's pixels, (0, 0) its top-left corner.
struct ScreenPoint {
    int32_t X = 0;
    int32_t Y = 0;
};

struct AppContext {
    ScreenPoint AnchorPoint;        // the pointer when the program started; the menu opens here
    WindowHandle TargetWindow = 0;  // the window in front at start, before any window of ours
    WindowHandle OwnerWindow = 0;   // our invisible window that owns the popup menu
    Text AppName;                   // the menu name chosen: the application's, or "default"
    Text ProgramDir;                // the folder of the menu files, with its trailing separator
    Text MenuFilePath;              // ProgramDir + AppName + ".pop"
    MenuLineList MenuLines;         // the loaded menu file
    std::vector<MenuStep> Menu;     // the popup menu's shape, built from MenuLines
    int CommandId = 0;              // the chosen line's position; 0 when nothing was chosen
};
