/*
 * Pins down what choosing a menu line does: open the menu file for editing, launch a program or
 * type keystrokes. DecideMenuAction looks for the edit mark on the whole line first, then judges
 * the text that ActionOfLine describes. A leading quote there means a launch, whose text is
 * divided as SplitLaunchText divides it; anything else becomes a keystroke script. The helpers are
 * tested first, so a failure there explains failures in the later tables.
 */
#include "actions/menu_action.h"

#include <gtest/gtest.h>

namespace {

// Handed to each decision, but expected back only as the parameters of an edit action.
const Text kMenuFile = "c:\\tools\\default.pop";

TEST(ActionOfLine, TakesTheTextAfterTheFirstEquals) {
    const struct {
        Text line, expected;
    } cases[] = {
        {"Greeting=hello{ENTER}", "hello{ENTER}"},
        {"a=b=c", "b=c"},              // only the first '=' splits
        {"Open=", ""},                 // '=' as the last byte: an empty action
        {"plain text", "plain text"},  // no '=': the whole line
        {"=x", "x"},
        {"Path= \"c:\\a.exe\"", " \"c:\\a.exe\""},  // not trimmed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(ActionOfLine(c.line), c.expected);
    }
}

// The cut falls after the first dot plus three characters, wherever that dot is. In
// "D:\Tools\app.exe -x" the dot is at index 12, so the program is the first 16 bytes. With no dot
// the count starts at the beginning of the text, hence "not" and "epad", and a text that ends
// sooner is all program. A dot in a folder name therefore cuts there.
TEST(SplitLaunchText, CutsThreeCharactersAfterTheFirstDot) {
    const struct {
        const char* name;
        Text launchText, program, parameters;
    } cases[] = {
        {"parameters", "D:\\Tools\\app.exe -x", "D:\\Tools\\app.exe", " -x"},
        {"no parameters", "D:\\Tools\\app.exe", "D:\\Tools\\app.exe", ""},
        {"spaces only", "D:\\a.exe   ", "D:\\a.exe", "   "},
        {"space in the folder", "D:\\x y\\a.exe y", "D:\\x y\\a.exe", " y"},
        {"dot in the folder", "D:\\my.dir\\app.exe", "D:\\my.dir", "\\app.exe"},
        {"no dot", "notepad", "not", "epad"},
        {"empty", "", "", ""},
        {"short extension", "a.b", "a.b", ""},
        // UTF-8: the three are characters, never part of one.
        {"two-byte letter in the extension",
         "D:\\x.d\xC3\xA9"
         "f -y",
         "D:\\x.d\xC3\xA9"
         "f",
         " -y"},
        {"two-byte letter ends the extension", "D:\\caf.ex\xC3\xA9 y", "D:\\caf.ex\xC3\xA9", " y"},
        {"emoji in the extension",
         "a.\xF0\x9F\x98\x80"
         "bc d",
         "a.\xF0\x9F\x98\x80"
         "bc",
         " d"},
        {"letters before the dot", "C:\\\xD0\xA2\xD0\xB5\xD1\x81\xD1\x82\\a.exe -q",
         "C:\\\xD0\xA2\xD0\xB5\xD1\x81\xD1\x82\\a.exe", " -q"},
        {"no dot, letters first", "\xC3\xA9t\xC3\xA9s", "\xC3\xA9t\xC3\xA9", "s"},
        {"short extension of one letter", "a.\xE2\x82\xAC", "a.\xE2\x82\xAC", ""},
        // A byte that starts no valid sequence (an ANSI letter) counts as one character.
        {"invalid byte in the extension", "D:\\a.\xE9xe y", "D:\\a.\xE9xe", " y"},
        {"cut-off sequence", "a.b\xE2\x82", "a.b\xE2\x82", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LaunchSplit split = SplitLaunchText(c.launchText);
        EXPECT_EQ(split.Program, c.program);
        EXPECT_EQ(split.Parameters, c.parameters);
        // The two parts joined must give the text back, so the split neither drops nor trims a
        // byte; dropping parameters made of spaces is left to DecideMenuAction.
        EXPECT_EQ(split.Program + split.Parameters, c.launchText);
    }
}

// The mark is compared with the start of the line and not with its action, so "Edit=pop-edit" is
// no edit. It also goes before the launch rule: the "pop-editor" row has a quoted action and would
// otherwise start a program.
TEST(DecideMenuAction, EditMarkIsTheFirstEightBytesCaseSensitive) {
    const struct {
        Text line;
        bool edit;
    } cases[] = {
        {"pop-edit", true},
        {"pop-edit=hello", true},
        {"pop-editor=\"c:\\a.exe\"", true},  // any line beginning with the mark
        {"Pop-edit", false},
        {"pop-edi", false},
        {"Edit=pop-edit", false},
        {" pop-edit", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const MenuAction action = DecideMenuAction(c.line, kMenuFile);
        if (c.edit) {
            EXPECT_EQ(action.Kind, MenuActionKind::Edit);
            EXPECT_EQ(action.File, "notepad.exe");
            EXPECT_EQ(action.Parameters, kMenuFile);  // unquoted, unchanged
        } else {
            EXPECT_NE(action.Kind, MenuActionKind::Edit);
        }
    }
}

// A launch loses its opening quote and its last character before it is split. So "D:\a.exe -xy
// with no closing quote becomes D:\a.exe -x, which gives the program D:\a.exe and the parameters "
// -x". A quote alone leaves nothing to split, and both parts are empty.
TEST(DecideMenuAction, QuotedActionsLaunchAndEverythingElseIsTyped) {
    const struct {
        Text line;
        MenuActionKind kind;
        // A launch fills file and parameters and a keystroke action fills the script. Each row
        // states all three, so text left in a field that its kind does not use fails too.
        Text file, parameters, script;
    } cases[] = {
        {"Tool=\"D:\\Tools\\app.exe -x\"", MenuActionKind::Launch, "D:\\Tools\\app.exe", " -x", ""},
        {"Tool=\"D:\\Tools\\app.exe\"", MenuActionKind::Launch, "D:\\Tools\\app.exe", "", ""},
        // Parameters of spaces only count as none; a tab does not.
        {"Tool=\"D:\\a.exe   \"", MenuActionKind::Launch, "D:\\a.exe", "", ""},
        {"Tool=\"D:\\a.exe\t\"", MenuActionKind::Launch, "D:\\a.exe", "\t", ""},
        {"Tool=\"D:\\a.exe  -x  \"", MenuActionKind::Launch, "D:\\a.exe", "  -x  ", ""},
        // The last byte goes whatever it is.
        {"Tool=\"D:\\a.exe -xy", MenuActionKind::Launch, "D:\\a.exe", " -x", ""},
        {"Tool=\"", MenuActionKind::Launch, "", "", ""},
        {"Tool=\"\"", MenuActionKind::Launch, "", "", ""},
        // The last character goes whole, however many bytes it has.
        {"Tool=\"D:\\a.exe -x\xC3\xA9", MenuActionKind::Launch, "D:\\a.exe", " -x", ""},
        {"Tool=\"D:\\a.exe -x\xF0\x9F\x98\x80", MenuActionKind::Launch, "D:\\a.exe", " -x", ""},
        {"Tool=\"D:\\caf\xC3\xA9\\a.exe \xC3\xA9t\xC3\xA9\"", MenuActionKind::Launch,
         "D:\\caf\xC3\xA9\\a.exe", " \xC3\xA9t\xC3\xA9", ""},
        {"Tool=\"\xC3\xA9", MenuActionKind::Launch, "", "", ""},
        {"Tool=\"x\xC3\xA9", MenuActionKind::Launch, "x", "", ""},
        // An ANSI byte is one character too.
        {"Tool=\"D:\\a.exe -x\xE9", MenuActionKind::Launch, "D:\\a.exe", " -x", ""},
        // A line without '=' is its own action.
        {"\"c:\\windows\\notepad.exe\"", MenuActionKind::Launch, "c:\\windows\\notepad.exe", "",
         ""},
        {"Cmd=\"c:\\windows\\system32\\cmd.exe /c echo a=b> x\"", MenuActionKind::Launch,
         "c:\\windows\\system32\\cmd.exe", " /c echo a=b> x", ""},
        // A space before the quote makes a keystroke script.
        {"Path= \"c:\\a.exe\"", MenuActionKind::Keys, "", "", " \"c:\\a.exe\""},
        {"Greeting=hello{ENTER}", MenuActionKind::Keys, "", "", "hello{ENTER}"},
        {"Sum=a=b", MenuActionKind::Keys, "", "", "a=b"},
        {"Nothing=", MenuActionKind::Keys, "", "", ""},
        {"just typed", MenuActionKind::Keys, "", "", "just typed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const MenuAction action = DecideMenuAction(c.line, kMenuFile);
        EXPECT_EQ(action.Kind, c.kind);
        EXPECT_EQ(action.File, c.file);
        EXPECT_EQ(action.Parameters, c.parameters);
        EXPECT_EQ(action.Script, c.script);
    }
}

}  // namespace
