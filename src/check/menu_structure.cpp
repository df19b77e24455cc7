#include "check/menu_structure.h"

// The k-th Submenu step makes menu k (ShapePopupMenu's numbering), so the menus are known
// from the steps in order.
MenuStructure AnalyzeMenuStructure(const MenuLineList& lines) {
    MenuStructure structure;
    structure.Steps = ShapePopupMenu(lines, &structure.MenuAfter);
    structure.Menus.push_back(MenuInfo{});
    for (size_t s = 0; s < structure.Steps.size(); ++s) {
        const MenuStep& step = structure.Steps[s];
        MenuInfo& receiver = structure.Menus[static_cast<size_t>(step.Menu)];
        ++receiver.Entries;
        if (step.Kind == MenuStepKind::Submenu) {
            MenuInfo made;
            made.Parent = step.Menu;
            made.OpenLine = step.Line - 1;
            made.Step = static_cast<int>(s);
            made.Depth = receiver.Depth + 1;
            structure.Menus.push_back(made);
        }
    }
    return structure;
}
