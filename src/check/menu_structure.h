// What the program's menu shape says about each line: which menu it lands in, which lines
// open which submenu. Read from ShapePopupMenu's own output: each step names its line, and
// the menu current after each line comes from the same walk.
#pragma once

#include <vector>

#include "menu/menu_file.h"
#include "menu/menu_shape.h"

struct MenuInfo {
    int Parent = -1;    // the menu its Submenu step goes into; -1 for the top-level menu
    int OpenLine = -1;  // index in the menu lines of the line that made it; -1 for menu 0
    int Step = -1;      // index of the Submenu step that made it (its title); -1 for menu 0
    int Depth = 0;      // 0 for the top-level menu
    int Entries = 0;    // steps appended to it
};

struct MenuStructure {
    std::vector<MenuStep> Steps;  // ShapePopupMenu(lines)
    std::vector<int> MenuAfter;   // for each line: the menu an entry would go to after it
    std::vector<MenuInfo> Menus;  // by menu number

    // The menu an entry would go to before line `index`.
    int MenuBefore(size_t index) const { return index == 0 ? 0 : MenuAfter[index - 1]; }
};

// {">A", "x=1", "<", "<"} -> Menus {0, {Parent 0, OpenLine 0, Depth 1, Entries 1}};
// MenuAfter {1, 1, 0, 0}
MenuStructure AnalyzeMenuStructure(const MenuLineList& lines);
