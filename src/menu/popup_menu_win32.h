// The Win32 popup menu built from the menu lines.
#pragma once

#include <windows.h>

#include "menu/menu_file.h"

HMENU BuildPopupMenu(const MenuLineList& lines);
