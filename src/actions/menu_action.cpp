#include "actions/menu_action.h"

namespace {

const char kEditMark[] = "pop-edit";
const char kEditor[] = "notepad.exe";

}  // namespace

Text ActionOfLine(const Text& line) {
    const int equals = TextFind(line, "=", 1);
    return equals == 0 ? line : TextMidToEnd(line, equals + 1);
}

// By position alone: the program text ends three bytes after the first '.', so the two parts
// always join to the launch text again. Without a '.' the cut falls after the third byte.
// "D:\x y\a.exe y" -> ("D:\x y\a.exe", " y"); "D:\my.dir\app.exe" -> ("D:\my.dir", "\app.exe")
LaunchSplit SplitLaunchText(const Text& launchText) {
    const int dot = TextFind(launchText, ".", 1);
    LaunchSplit split;
    split.program = TextLeft(launchText, dot + 3);
    split.parameters = TextMidToEnd(launchText, dot + 4);
    return split;
}

// The edit mark is tested on the whole line before anything else, so "pop-edit" with any
// label or action after it opens the menu file. A quoted action loses its first and last
// byte whatever the last one is; parameters of spaces only count as none.
// ("Run=\"c:\a.exe -x\"", ...) -> Launch "c:\a.exe", " -x"; ("Hi=hello", ...) -> Keys "hello"
MenuAction DecideMenuAction(const Text& line, const Text& menuFilePath) {
    MenuAction action;
    if (TextMid(line, 1, 8) == kEditMark) {
        action.kind = MenuActionKind::Edit;
        action.file = kEditor;
        action.parameters = menuFilePath;
        return action;
    }
    const Text text = ActionOfLine(line);
    if (TextMid(text, 1, 1) == "\"") {
        const LaunchSplit split = SplitLaunchText(TextMid(text, 2, TextLength(text) - 2));
        action.kind = MenuActionKind::Launch;
        action.file = split.program;
        if (!TextTrim(split.parameters).empty()) {
            action.parameters = split.parameters;
        }
        return action;
    }
    action.kind = MenuActionKind::Keys;
    action.script = text;
    return action;
}
