#include "check/menu_structure.h"

// The k-th Submenu step makes menu k (ShapePopupMenu's numbering), so the menus are known
// from the steps in order.
MenuStructure AnalyzeMenuStructure(const MenuLineList& lines) {
    MenuStructure structure;
    structure.steps = ShapePopupMenu(lines, &structure.menuAfter);
    structure.menus.push_back(MenuInfo{});
    for (size_t s = 0; s < structure.steps.size(); ++s) {
        const MenuStep& step = structure.steps[s];
        MenuInfo& receiver = structure.menus[static_cast<size_t>(step.menu)];
        ++receiver.entries;
        if (step.kind == MenuStepKind::Submenu) {
            MenuInfo made;
            made.parent = step.menu;
            made.openLine = step.line - 1;
            made.step = static_cast<int>(s);
            made.depth = receiver.depth + 1;
            structure.menus.push_back(made);
        }
    }
    return structure;
}
