// What a chosen menu line does: open the menu file, start a program, or type keys.
#pragma once

#include <cstddef>

#include "text/text.h"

// The text after the first '=', or the whole line when it has none.
// "a=b=c" -> "b=c"; "Open=" -> ""; "plain" -> "plain"
Text ActionOfLine(const Text& line);

struct LaunchSplit {
    Text Program;
    Text Parameters;
};

// Splits a UTF-8 launch text three characters (code points; an invalid byte counts as one)
// after its first '.', or after its third character when it has no '.'.
// "D:\Tools\app.exe -x" -> ("D:\Tools\app.exe", " -x"); "notepad" -> ("not", "epad");
// "D:\x.d\xC3\xA9f -y" -> ("D:\x.d\xC3\xA9f", " -y")
LaunchSplit SplitLaunchText(const Text& launchText);

enum class MenuActionKind { Edit, Launch, Keys };

// What begins a line that opens the menu file, byte for byte: "pop-edit".
extern const char kEditMark[];

struct MenuAction {
    MenuActionKind Kind = MenuActionKind::Keys;
    Text File;        // Edit, Launch: the program or file to start
    Text Parameters;  // Edit, Launch: its parameters ("" for none)
    Text Script;      // Keys: the keystroke script
    // Launch, Keys: the byte index in the line where the action (ActionOfLine) begins.
    size_t ActionStart = 0;
    // Launch: the text started, the action without its first character (the '"') and its last
    // one, whatever that is; and that text as SplitLaunchText cuts it.
    Text LaunchText;
    LaunchSplit Split;
};

// Decides what the menu line does; `menuFilePath` is the file the edit entry opens.
MenuAction DecideMenuAction(const Text& line, const Text& menuFilePath);
