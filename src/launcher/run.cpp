// The launch sequence, top to bottom, in one straight order. Started while another application
// is in front, the program notes the pointer and the foreground window, picks that
// application's menu file (or the default one), shows the menu at the pointer and carries out
// the chosen entry.
#include "launcher/run.h"

#include "launcher/run_menu_action.h"
#include "menu/menu_choice.h"
#include "menu/menu_shape.h"

const char kProgramName[] = "Quickpick";

namespace {

// The run from the pointer to the chosen action, inside the single-instance claim; returning
// ends the run.
void RunSteps(Desktop& desktop, AppContext& run) {
    // Both read before the program has a window of its own. A pointer that cannot be read
    // leaves the anchor at (0, 0).
    desktop.ReadPointerPosition(run.AnchorPoint);
    run.TargetWindow = desktop.WindowInFront();

    run.OwnerWindow = desktop.OpenMenuOwner(kProgramName);
    if (run.OwnerWindow == 0) {
        return;
    }

    const std::vector<Text> names = desktop.MenuNameCandidates(run.TargetWindow);
    run.ProgramDir = desktop.MenuFolder(run.OwnerWindow);
    const MenuFileChoice choice =
        ChooseMenuFile(run.ProgramDir, names,
                       [&desktop](const Text& path) { return desktop.QueryMenuPathSize(path); });
    run.AppName = choice.AppName;
    run.MenuFilePath = choice.Path;

    if (!desktop.LoadMenuFile(run.MenuFilePath, run.MenuLines)) {
        desktop.TellUser("Information", "File Not Found Error");
        return;
    }

    run.Menu = ShapePopupMenu(run.MenuLines);
    run.CommandId = desktop.PresentMenu(run);
    if (run.CommandId != 0) {
        RunMenuAction(desktop, run, run.CommandId);
    } else if (run.TargetWindow != 0) {
        // Dismissed (Escape, a click elsewhere): the user goes on where they were.
        desktop.ReturnFrontTo(run.TargetWindow);
    }
}

}  // namespace

void RunQuickpick(Desktop& desktop, AppContext& run) {
    if (!desktop.ClaimSingleInstance(kProgramName)) {
        return;
    }
    RunSteps(desktop, run);
    if (run.OwnerWindow != 0) {
        desktop.CloseMenuOwner(run.OwnerWindow);
    }
    desktop.ReleaseSingleInstance();
}
