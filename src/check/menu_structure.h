// What the program's menu shape says about each line: which menu it lands in, which lines
// open which submenu. Learnt from ShapePopupMenu itself, never from a second walk.
#pragma once

#include <vector>

#include "menu/menu_file.h"
#include "menu/menu_shape.h"

struct MenuInfo {
    int parent = -1;    // the menu its Submenu step goes into; -1 for the top-level menu
    int openLine = -1;  // index in the menu lines of the line that made it; -1 for menu 0
    int depth = 0;      // 0 for the top-level menu
    int entries = 0;    // steps appended to it
};

struct MenuStructure {
    std::vector<MenuStep> steps;  // ShapePopupMenu(lines)
    std::vector<int> stepLine;    // for each step: index of the menu line that made it
    std::vector<int> menuBefore;  // for each line: the menu an entry would go to before it
    std::vector<int> menuAfter;   // ... and after it
    std::vector<MenuInfo> menus;  // by menu number
};

// {">A", "x=1", "<", "<"} -> menus {0, {parent 0, openLine 0, depth 1, entries 1}};
// menuBefore {0, 1, 1, 0}, menuAfter {1, 1, 0, 0}
MenuStructure AnalyzeMenuStructure(const MenuLineList& lines);
