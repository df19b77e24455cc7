// The popup menu's shape: which entry goes into which menu, in the order they are appended.
#include "menu/menu_shape.h"

namespace {

// The parents of the submenus open at one point of the file, innermost last. It never grows
// past kSubmenuStackSize: an open line met while it is full makes no submenu and is counted
// in `overflow`, and each later close line first pays off that count, so the open line and
// its own close line both do nothing and every level below keeps the nesting the file gives.
struct SubmenuStack {
    int parents[kSubmenuStackSize] = {};
    int depth = 0;
    int overflow = 0;
};

}  // namespace

// Lines -> steps, one per entry appended; the positions of all lines count as identifiers.
// {">Phrases", "Greeting=hi", "---", "<", "pop-edit"} ->
//   {Submenu menu 0 "Phrases" line 1} {Item menu 1 id 2 "Greeting" line 2}
//   {Separator menu 1 line 3} {Item menu 0 id 5 "pop-edit" line 5}
std::vector<MenuStep> ShapePopupMenu(const MenuLineList& lines, std::vector<int>* menuAfterLine) {
    std::vector<MenuStep> steps;
    if (menuAfterLine != nullptr) {
        menuAfterLine->clear();
        menuAfterLine->reserve(lines.size());
    }
    SubmenuStack stack;
    int currentMenu = 0;
    int menusMade = 1;  // the top-level popup menu is menu 0
    int position = 0;
    for (const Text& line : lines) {
        ++position;
        const MenuLineParts parts = ClassifyMenuLine(line);
        MenuStep step;
        step.menu = currentMenu;
        step.line = position;
        switch (parts.kind) {
            case MenuLineKind::Separator:
                step.kind = MenuStepKind::Separator;
                steps.push_back(step);
                break;
            case MenuLineKind::SubmenuOpen:
                if (stack.depth == kSubmenuStackSize) {
                    ++stack.overflow;
                    break;
                }
                step.kind = MenuStepKind::Submenu;
                step.text = parts.text;
                steps.push_back(step);
                stack.parents[stack.depth++] = currentMenu;
                currentMenu = menusMade++;
                break;
            case MenuLineKind::SubmenuClose:
                if (stack.overflow > 0) {
                    --stack.overflow;
                } else if (stack.depth > 0) {
                    currentMenu = stack.parents[--stack.depth];
                }
                break;
            case MenuLineKind::Item:
                step.kind = MenuStepKind::Item;
                step.commandId = position;
                step.text = parts.text;
                steps.push_back(step);
                break;
        }
        if (menuAfterLine != nullptr) {
            menuAfterLine->push_back(currentMenu);
        }
    }
    return steps;
}
