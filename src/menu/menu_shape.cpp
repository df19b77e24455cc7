// The popup menu's shape: which entry goes into which menu, in the order they are appended.
#include "menu/menu_shape.h"

namespace {

// The parents of the submenus open at one point of the file, innermost last. It never grows
// past kSubmenuStackSize: an open line met while it is full makes no submenu and is counted
// in `overflow`, and each later close line first pays off that count, so the open line and
// its own close line both do nothing and every level below keeps the nesting the file gives.
struct SubmenuStack {
    int Parents[kSubmenuStackSize] = {};
    int Depth = 0;
    int Overflow = 0;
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
        step.Menu = currentMenu;
        step.Line = position;
        switch (parts.Kind) {
            case MenuLineKind::Separator:
                step.Kind = MenuStepKind::Separator;
                steps.push_back(step);
                break;
            case MenuLineKind::SubmenuOpen:
                if (stack.Depth == kSubmenuStackSize) {
                    ++stack.Overflow;
                    break;
                }
                step.Kind = MenuStepKind::Submenu;
                step.Text = parts.Text;
                steps.push_back(step);
                stack.Parents[stack.Depth++] = currentMenu;
                currentMenu = menusMade++;
                break;
            case MenuLineKind::SubmenuClose:
                if (stack.Overflow > 0) {
                    --stack.Overflow;
                } else if (stack.Depth > 0) {
                    currentMenu = stack.Parents[--stack.Depth];
                }
                break;
            case MenuLineKind::Item:
                step.Kind = MenuStepKind::Item;
                step.CommandId = position;
                step.Text = parts.Text;
                steps.push_back(step);
                break;
        }
        if (menuAfterLine != nullptr) {
            menuAfterLine->push_back(currentMenu);
        }
    }
    return steps;
}
