#include "launcher/run_menu_action.h"

#include "actions/menu_action.h"

// An identifier that names no line does nothing; keys that cannot be sent (the target window
// has vanished, or runs elevated above this program) are the one failure the user is told
// about. Launch results are not looked at. The single-instance claim is given up as soon as the
// keys are sent, and before anything is started: a start may take long (the shell's DDE
// conversation, an offline network path), and a later start of the program must not end at
// once meanwhile. The keys stay inside the claim, so that two runs never type at once.
void RunMenuAction(Desktop& desktop, const AppContext& context, int commandId) {
    if (commandId < 1 || static_cast<size_t>(commandId) > context.MenuLines.size()) {
        return;
    }
    const Text& line = context.MenuLines[static_cast<size_t>(commandId) - 1];
    const MenuAction action = DecideMenuAction(line, context.MenuFilePath);
    switch (action.Kind) {
        case MenuActionKind::Edit:
            desktop.ReleaseSingleInstance();
            desktop.OpenMenuFileForEditing(action);
            break;
        case MenuActionKind::Launch:
            desktop.ReleaseSingleInstance();
            desktop.StartProgram(action.File, action.Parameters);
            break;
        case MenuActionKind::Keys: {
            const bool sent = desktop.SendKeysTo(context.TargetWindow, action.Script);
            desktop.ReleaseSingleInstance();
            if (!sent) {
                desktop.TellUser("Error", "No Keystroke Sent!!!");
            }
            break;
        }
    }
}
