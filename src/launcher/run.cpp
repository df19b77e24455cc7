// The launch sequence, top to bottom, in one straight order. Started while another application
// is in front, the program notes the pointer and the foreground window, picks that
// application's menu file (or the default one), shows the menu at the pointer and carries out
// the chosen entry.
#include "launcher/run.h"

#include "launcher/desktop.h"
#include "launcher/run_menu_action.h"
#include "menu/menu_choice.h"
#include "menu/menu_shape.h"

AppContext App;

const char kProgramName[] = "Quickpick";

namespace {

// The run from the single-instance claim to the chosen action; returning ends the run.
void RunSteps() {
    if (!ClaimSingleInstance(kProgramName)) {
        return;
    }

    // Both read before the program has a window of its own. A pointer that cannot be read
    // leaves the anchor at (0, 0).
    ReadPointerPosition(App.AnchorPoint);
    App.TargetWindow = WindowInFront();

    App.OwnerWindow = OpenMenuOwner(kProgramName);
    if (App.OwnerWindow == 0) {
        return;
    }

    const std::vector<Text> names = MenuNameCandidates(App.TargetWindow);
    App.ProgramDir = MenuFolder(App.OwnerWindow);
    const MenuFileChoice choice = ChooseMenuFile(App.ProgramDir, names, QueryMenuPathSize);
    App.AppName = choice.AppName;
    App.MenuFilePath = choice.Path;

    if (!LoadMenuFile(App.MenuFilePath, App.MenuLines)) {
        TellUser("Information", "File Not Found Error");
        return;
    }

    App.Menu = ShapePopupMenu(App.MenuLines);
    App.CommandId = PresentMenu(App);
    if (App.CommandId != 0) {
        RunMenuAction(App, App.CommandId);
    } else if (App.TargetWindow != 0) {
        // Dismissed (Escape, a click elsewhere): the user goes on where they were.
        ReturnFrontTo(App.TargetWindow);
    }
}

}  // namespace

void RunQuickpick() {
    RunSteps();
    if (App.OwnerWindow != 0) {
        CloseMenuOwner(App.OwnerWindow);
    }
}
