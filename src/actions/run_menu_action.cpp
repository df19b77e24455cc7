#include "actions/run_menu_action.h"

#include "actions/menu_action.h"
#include "launcher/desktop.h"

// An identifier that names no line does nothing; keys that cannot be sent (the target window
// has vanished, or runs elevated above this program) are the one failure the user is told
// about. Launch results are not looked at.
void RunMenuAction(const AppContext& context, int commandId) {
    if (commandId < 1 || static_cast<size_t>(commandId) > context.MenuLines.size()) {
        return;
    }
    const Text& line = context.MenuLines[static_cast<size_t>(commandId) - 1];
    const MenuAction action = DecideMenuAction(line, context.MenuFilePath);
    switch (action.Kind) {
        case MenuActionKind::Edit:
            OpenMenuFileForEditing(action);
            break;
        case MenuActionKind::Launch:
            StartProgram(action.File, action.Parameters);
            break;
        case MenuActionKind::Keys:
            if (!SendKeysTo(context.TargetWindow, action.Script)) {
                TellUser("Error", "No Keystroke Sent!!!");
            }
            break;
    }
}
