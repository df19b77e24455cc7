#include "actions/menu_action.h"

#include <cstddef>

#include "text/utf8.h"

const char kEditMark[] = "pop-edit";

namespace {

const char kEditor[] = "notepad.exe";

// How many characters after its first '.' the program text keeps (a three-letter extension);
// counted in characters, not bytes, so that a letter of several UTF-8 bytes is never cut.
const int kCharsAfterDot = 3;

// The byte index (0-based) where the last character of `text` starts, decoding from the front
// as DecodeUtf8 does (an invalid byte is a character of its own); 0 for "".
// "a\xC3\xA9" -> 1; "ab" -> 1; "\xC3" -> 0
size_t LastCharStart(const Text& text) {
    size_t last = 0;
    for (size_t index = 0; index < text.size();) {
        last = index;
        char32_t codePoint = 0;
        index += static_cast<size_t>(DecodeUtf8(text, index, codePoint));
    }
    return last;
}

// The quoted action without its first and its last character, whatever the last one is;
// an action of one or two characters gives "".
// "\"D:\a.exe -x\"" -> "D:\a.exe -x"; "\"D:\caf\xC3\xA9" -> "D:\caf"; "\"" -> ""
Text LaunchTextOfAction(const Text& action) {
    const size_t last = LastCharStart(action);
    return last <= 1 ? Text() : action.substr(1, last - 1);
}

}  // namespace

Text ActionOfLine(const Text& line) {
    const int equals = TextFind(line, "=", 1);
    return equals == 0 ? line : TextMidToEnd(line, equals + 1);
}

// By position alone: the program text ends three characters after the first '.', so the two
// parts always join to the launch text again. Without a '.' the cut falls after the third
// character. "D:\x y\a.exe y" -> ("D:\x y\a.exe", " y");
// "D:\my.dir\app.exe" -> ("D:\my.dir", "\app.exe"); "D:\a.d\xC3\xA9f x" -> ("D:\a.d\xC3\xA9f", "
// x")
LaunchSplit SplitLaunchText(const Text& launchText) {
    const size_t dot = static_cast<size_t>(TextFind(launchText, ".", 1));  // 0: none
    const size_t cut = dot + Utf8ByteIndexOfChar(launchText.substr(dot), kCharsAfterDot);
    LaunchSplit split;
    split.Program = launchText.substr(0, cut);
    split.Parameters = launchText.substr(cut);
    return split;
}

// The edit mark is tested on the whole line before anything else, so "pop-edit" with any
// label or action after it opens the menu file. A quoted action loses its first and last
// character whatever the last one is; parameters of spaces only count as none.
// ("Run=\"c:\a.exe -x\"", ...) -> Launch "c:\a.exe", " -x"; ("Hi=hello", ...) -> Keys "hello"
MenuAction DecideMenuAction(const Text& line, const Text& menuFilePath) {
    MenuAction action;
    if (TextMid(line, 1, 8) == kEditMark) {
        action.Kind = MenuActionKind::Edit;
        action.File = kEditor;
        action.Parameters = menuFilePath;
        return action;
    }
    const Text text = ActionOfLine(line);
    action.ActionStart = line.size() - text.size();
    if (TextMid(text, 1, 1) == "\"") {
        action.LaunchText = LaunchTextOfAction(text);
        action.Split = SplitLaunchText(action.LaunchText);
        action.Kind = MenuActionKind::Launch;
        action.File = action.Split.Program;
        if (!TextTrim(action.Split.Parameters).empty()) {
            action.Parameters = action.Split.Parameters;
        }
        return action;
    }
    action.Kind = MenuActionKind::Keys;
    action.Script = text;
    return action;
}
