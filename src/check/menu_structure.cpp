#include "check/menu_structure.h"

namespace {

// An item line that is nothing else; it marks where the next entry would go.
const char kProbeLine[] = "probe";

}  // namespace

// The menu lines are shaped twice by the program's own function: as they are, and with a
// probe item after every line and before the first. The probes tell which menu is current
// between two lines; the probes make no menus, so menus are numbered alike in both shapes.
MenuStructure AnalyzeMenuStructure(const MenuLineList& lines) {
    MenuStructure structure;
    structure.steps = ShapePopupMenu(lines);

    MenuLineList probed;
    probed.reserve(lines.size() * 2 + 1);
    probed.push_back(kProbeLine);
    for (const Text& line : lines) {
        probed.push_back(line);
        probed.push_back(kProbeLine);
    }
    const std::vector<MenuStep> probedSteps = ShapePopupMenu(probed);

    // Probe k (0-based) has command identifier 2k + 1.
    std::vector<int> menuAtProbe(lines.size() + 1, 0);
    structure.menus.push_back(MenuInfo{});
    std::vector<int> submenuLines;    // open lines that made a submenu, in order
    std::vector<int> separatorLines;  // every separator line makes a step
    for (const MenuStep& step : probedSteps) {
        if (step.kind == MenuStepKind::Item && step.commandId % 2 == 1) {
            menuAtProbe[static_cast<size_t>(step.commandId / 2)] = step.menu;
        }
    }
    structure.menuBefore.resize(lines.size());
    structure.menuAfter.resize(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        structure.menuBefore[i] = menuAtProbe[i];
        structure.menuAfter[i] = menuAtProbe[i + 1];
        const MenuLineKind kind = ClassifyMenuLine(lines[i]).kind;
        if (kind == MenuLineKind::Separator) {
            separatorLines.push_back(static_cast<int>(i));
        }
        if (kind == MenuLineKind::SubmenuOpen &&
            static_cast<size_t>(menuAtProbe[i + 1]) == structure.menus.size()) {
            MenuInfo menu;
            menu.parent = menuAtProbe[i];
            menu.openLine = static_cast<int>(i);
            menu.depth = structure.menus[static_cast<size_t>(menu.parent)].depth + 1;
            structure.menus.push_back(menu);
            submenuLines.push_back(static_cast<int>(i));
        }
    }

    size_t submenuCount = 0;
    size_t separatorCount = 0;
    for (const MenuStep& step : structure.steps) {
        int line = -1;
        if (step.kind == MenuStepKind::Item) {
            line = step.commandId - 1;
        } else if (step.kind == MenuStepKind::Submenu && submenuCount < submenuLines.size()) {
            line = submenuLines[submenuCount++];
        } else if (step.kind == MenuStepKind::Separator && separatorCount < separatorLines.size()) {
            line = separatorLines[separatorCount++];
        }
        structure.stepLine.push_back(line);
        if (static_cast<size_t>(step.menu) < structure.menus.size()) {
            ++structure.menus[static_cast<size_t>(step.menu)].entries;
        }
    }
    return structure;
}
