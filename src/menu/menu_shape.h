// The shape of the popup menu built from the menu lines, as the ordered steps that build it.
#pragma once

#include <vector>

#include "menu/menu_file.h"
#include "text/text.h"

// At most this many submenus are open at the same time.
constexpr int kSubmenuStackSize = 64;

enum class MenuStepKind { Item, Separator, Submenu };

// One append to a menu. Menus are numbered in the order they are made: 0 is the top-level
// popup menu, and the k-th Submenu step makes menu k.
struct MenuStep {
    MenuStepKind Kind = MenuStepKind::Item;
    int Menu = 0;       // the menu that receives the entry
    int CommandId = 0;  // Item: the line's position in the menu lines
    ::Text Text;        // Item: its label; Submenu: the submenu's title
    int Line = 0;       // the position of the menu line that made the step (an Item's CommandId)

    bool operator==(const MenuStep& other) const {
        return Kind == other.Kind && Menu == other.Menu && CommandId == other.CommandId &&
               Text == other.Text && Line == other.Line;
    }
};

// The steps that build the popup menu of `lines`, in order. With `menuAfterLine`, also the
// menu that is current after each line (where an entry on the next line would go), one
// number per line: what a line did to the nesting, even when it made no step.
// {">A", "x=1", "<", "<"} -> {Submenu menu 0 "A" line 1} {Item menu 1 id 2 "x" line 2};
//     menuAfterLine {1, 1, 0, 0}
std::vector<MenuStep> ShapePopupMenu(const MenuLineList& lines,
                                     std::vector<int>* menuAfterLine = nullptr);
