#include "actions/run_menu_action_win32.h"

#include "actions/menu_action.h"
#include "actions/send_key_script_win32.h"
#include "system/launch_program_win32.h"
#include "system/message_box_win32.h"

// An identifier that names no line does nothing; keys that cannot be sent (the target window
// has vanished, or runs elevated above this program) are the one failure the user is told
// about. Launch results are not looked at.
void RunMenuAction(const AppContext& context, int commandId) {
    if (commandId < 1 || static_cast<size_t>(commandId) > context.MenuLines.size()) {
        return;
    }
    const Text& line = context.MenuLines[static_cast<size_t>(commandId) - 1];
    const MenuAction action = DecideMenuAction(line, context.MenuFilePath);
    switch (action.kind) {
        case MenuActionKind::Edit:
        case MenuActionKind::Launch:
            LaunchProgram(action.file, action.parameters);
            break;
        case MenuActionKind::Keys:
            if (!SendKeyScript(context.TargetWindow, action.script)) {
                ShowMessage("Error", "No Keystroke Sent!!!");
            }
            break;
    }
}
