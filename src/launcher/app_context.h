// The run's one state record, filled step by step by the launch sequence.
#pragma once

#include <windows.h>

#include "menu/menu_file.h"
#include "text/text.h"

struct AppContext {
    POINT AnchorPoint{0, 0};       // the pointer when the program started; the menu opens here
    HWND TargetWindow = nullptr;   // the window in front at start, before any window of ours
    HWND OwnerWindow = nullptr;    // our invisible window that owns the popup menu
    Text AppName;                  // file name of the front application's executable up to '.'
    Text ProgramDir;               // our own directory, lowercased, with its trailing backslash
    Text MenuFilePath;             // ProgramDir + AppName + ".pop"
    MenuLineList MenuLines;        // the loaded menu file
    HMENU PopupMenu = nullptr;     // the top-level menu built from MenuLines
    int CommandId = 0;             // the chosen line's position; 0 when nothing was chosen
};
