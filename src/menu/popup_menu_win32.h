// The Win32 popup menu built from the menu lines.
#pragma once

#include <windows.h>

#include <vector>

#include "menu/menu_file.h"
#include "menu/menu_shape.h"

// The popup menu that the steps of `shape` build (menu/menu_shape.h); the caller destroys it.
HMENU BuildPopupMenuOfShape(const std::vector<MenuStep>& shape);

// The popup menu of the menu lines: BuildPopupMenuOfShape(ShapePopupMenu(lines)).
HMENU BuildPopupMenu(const MenuLineList& lines);
