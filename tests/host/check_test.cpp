// The checker's own decisions: what it adds to the program's functions (token suggestions,
// editor positions, the shape read back from ShapePopupMenu, the which-file walk, the built-in
// layouts, the rendering of findings).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "check/builtin_layouts.h"
#include "check/console.h"
#include "check/diagnostics.h"
#include "check/menu_check.h"
#include "check/menu_source.h"
#include "check/menu_structure.h"
#include "check/menu_tree.h"
#include "check/which_file.h"
#include "keys/key_script.h"
#include "keys/virtual_keys.h"

namespace {

using namespace std::string_literals;

// A name is suggested when the unknown token differs from it in case or outer spaces, begins it,
// or is an edit or two away. CONTROL begins both CONTROLDOWN and CONTROLUP, and the down form is
// expected although the up form is shorter. F13 is equally near to several names, so the answer is
// empty rather than a guess.
TEST(NearestKeyToken, SuggestsOnlyAClearlyNearestToken) {
    struct Case {
        const char* label;
        Text unknown;
        Text expected;
    };
    const Case cases[] = {
        {"another case", "Enter", "ENTER"},
        {"short modifier form", "ctrl", "Ctrl"},
        {"long modifier in lower case", "shiftdown", "SHIFTDOWN"},
        {"space after", "ENTER ", "ENTER"},
        {"space before", " TAB", "TAB"},
        {"a name it begins", "ESC", "ESCAPE"},
        {"a longer name it begins", "CONTROL", "CONTROLDOWN"},
        {"two edits", "PGUP", "PAGEUP"},
        {"one edit", "DELET", "DELETE"},
        {"several names one edit away", "F13", ""},
        {"nothing near", "xyz", ""},
        {"empty", "", ""},
        {"spaces only", "  ", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NearestKeyToken(c.unknown), c.expected) << c.label;
    }
}

// A layout whose only keys are the ASCII letters and digits, each typed without a modifier:
// no state a token leaves (Shift, Ctrl, Alt held) changes how a character is typed, so one
// piece's events never depend on the pieces before it.
KeyLayout PlainKeys() {
    // Only KeyScan is set; the other lookups keep their defaults, as these tests compare events
    // and need no scan codes.
    VirtualKeyLookups lookups;
    lookups.KeyScan = [](char32_t ch) {
        const bool plain =
            (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
        // The value is read as a key scan: the low byte is the key code and the high byte the
        // shift state. An ASCII character leaves the high byte 0, so even 'A' (0x41) needs no
        // Shift here. -1 says that the layout cannot type the character.
        return plain ? static_cast<short>(ch) : short{-1};
    };
    return VirtualKeyLayout(lookups);
}

// The pieces of a script, in words: kind, the piece's text and its column.
Text DescribePieces(const Text& script) {
    // Indexed by the value of KeyScriptPieceKind, so the words must stand in the order of its
    // enumerators.
    const char* kinds[] = {"chars", "token", "unknown", "unclosed"};
    Text described;
    // Carries the reading position from one call to the next, so each script needs a fresh one.
    // The loop ends when NextKeyScriptPiece returns false, which for an empty script is at the
    // first call.
    KeyScriptScan scan;
    KeyScriptPiece piece;
    while (NextKeyScriptPiece(script, scan, piece)) {
        // Start and Size count bytes while Column counts characters. In the case with U+00E9 and
        // U+20AC before {TAB}, the token starts at byte 5 (2 + 3) but its column is 2.
        described += Text(described.empty() ? "" : " ") + kinds[static_cast<int>(piece.Kind)] +
                     "(" + script.substr(piece.Start, piece.Size) + ")@" +
                     std::to_string(piece.Column);
        if (piece.Kind == KeyScriptPieceKind::Token) {
            // Token is an index into KeyTokenNames and is read for pieces of this kind alone; the
            // other kinds name no token.
            described += "=" + KeyTokenNames()[static_cast<size_t>(piece.Token)];
        }
    }
    return described;
}

TEST(NextKeyScriptPiece, ReadsTokensAndCharactersWithTheirColumns) {
    struct Case {
        const char* label;
        Text script;
        Text pieces;
    };
    // An open brace runs to the next close brace, whatever lies between: in "{x{ENTER}y}z" the
    // first nine bytes are one unknown piece, so the ENTER inside is not a token and "y}z" is
    // plain text from column 9.
    const Case cases[] = {
        {"empty", "", ""},
        {"plain", "ab", "chars(ab)@0"},
        {"each kind", "ab{ENTER}{x}{b",
         "chars(ab)@0 token({ENTER})@2=ENTER unknown({x})@9 unclosed({b)@12"},
        {"columns count characters", "\xC3\xA9\xE2\x82\xAC{TAB}",
         "chars(\xC3\xA9\xE2\x82\xAC)@0 token({TAB})@2=TAB"},
        {"an invalid byte is one column", "\xFF{TAB}", "chars(\xFF)@0 token({TAB})@1=TAB"},
        {"a token runs to the next brace", "{x{ENTER}y}z", "unknown({x{ENTER})@0 chars(y}z)@9"},
        {"the empty token", "a{}b", "chars(a)@0 unknown({})@1 chars(b)@3"},
        {"a close brace alone is a character", "}{TAB}", "chars(})@0 token({TAB})@1=TAB"},
        {"after an unclosed brace, no more tokens", "{ENTER}{a{",
         "token({ENTER})@0=ENTER unclosed({a{)@7"},
        {"case counts", "{Enter}{Ctrl}", "unknown({Enter})@0 token({Ctrl})@7=Ctrl"},
        {"longer than any token", "{CONTROLDOWNX}", "unknown({CONTROLDOWNX})@0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DescribePieces(c.script), c.pieces) << c.label;
    }
}

// The checker reads a script's pieces; the program types with TranslateKeyScript. Translated
// piece by piece, the pieces must give the program's events for the whole script (over a
// layout where no state carries from one piece to the next).
TEST(NextKeyScriptPiece, PiecesTranslateAsTheWholeScriptDoes) {
    std::vector<Text> scripts = {
        "",        "a{ENTER}b",    "{Enter}x",       "{}",       "a{b", "{{TAB}}",
        "}{TAB}{", "{x{ENTER}y}z", "\xC3\xA9{Ctrl}", "{ENTER}{",
    };
    // A fixed seed gives the same 2000 scripts on every run, so a failure can be repeated.
    std::mt19937 random(12);
    // Whole token names stand beside single braces, so that a random script often holds a real
    // token: "{", "TAB", "}" in a row make one, while single random letters hardly ever would.
    const char* alphabet[] = {"{", "}", "a", "B", " ", "ENTER", "TAB", "Ctrl", "\xE2\x82\xAC"};
    for (int i = 0; i < 2000; ++i) {
        Text script;
        const int length = static_cast<int>(random() % 10);
        // Zero to nine parts, so empty scripts are among them.
        for (int j = 0; j < length; ++j) {
            script += alphabet[random() % (sizeof alphabet / sizeof alphabet[0])];
        }
        scripts.push_back(script);
    }
    for (const Text& script : scripts) {
        std::vector<KeyEvent> pieced;
        KeyScriptScan scan;
        KeyScriptPiece piece;
        while (NextKeyScriptPiece(script, scan, piece)) {
            // The piece is cut out with its braces, so TranslateKeyScript has to come to the same
            // decision about it alone as within the whole script. An unclosed piece stays unclosed
            // when cut out, because it runs to the end of the script.
            const std::vector<KeyEvent> events =
                TranslateKeyScript(script.substr(piece.Start, piece.Size), PlainKeys());
            pieced.insert(pieced.end(), events.begin(), events.end());
        }
        EXPECT_EQ(pieced, TranslateKeyScript(script, PlainKeys())) << "script \"" << script << "\"";
    }
}

// The indexes passed in start at 0 and count within the line as the program keeps it; the position
// that comes back starts at 1 and counts within the file as an editor shows it. In "  Go={Enter}"
// the kept line has lost its two spaces, so byte 3, the brace, is column 2 + 3 + 1 = 6.
TEST(PositionInLine, CountsEditorLinesAndCharacters) {
    struct Case {
        const char* label;
        Text bytes;
        size_t lineIndex;
        size_t byteIndex;
        int line;
        int column;
    };
    // In the ANSI row the byte index counts in the line after its conversion to UTF-8: the two
    // \xE9 characters take four bytes there, '=' is byte 4 and '{' is byte 5. With the two leading
    // spaces that is column 6.
    const Case cases[] = {
        {"leading spaces", "  Go={Enter}", 0, 3, 1, 6},
        {"blank lines count", "a\r\n\r\n  b", 1, 0, 3, 3},
        {"a lone CR ends an editor line", "a\rb", 1, 0, 2, 1},
        {"a NUL does not", "ab\0cd"s, 1, 1, 1, 5},
        {"two NULs on one line", "a\0b\0c"s, 2, 0, 1, 5},
        {"after a NUL line, the next line", "a\0b\nc"s, 2, 0, 2, 1},
        {"the mark takes no column", "\xEF\xBB\xBFx=y", 0, 2, 1, 3},
        {"UTF-8 counts characters", "\xC3\xA9\xC3\xA9=x", 0, 5, 1, 4},
        {"ANSI counts characters", "  \xE9\xE9={", 0, 5, 1, 6},
    };
    for (const Case& c : cases) {
        const MenuSource source = ReadMenuSource(c.bytes);
        // Ends the test when the line is missing, since PositionInLine is about to be asked for
        // it.
        ASSERT_LT(c.lineIndex, source.Lines.size()) << c.label;
        const EditorPosition position = PositionInLine(source, c.lineIndex, c.byteIndex);
        EXPECT_EQ(position.Line, c.line) << c.label;
        EXPECT_EQ(position.Column, c.column) << c.label;
    }
}

TEST(AnalyzeMenuStructure, ReadsTheProgramsShapeBack) {
    // Menus are numbered in the order they open, with 0 for the popup itself: A is 1 and B is 2.
    // The third "<" comes when the popup itself is already current, so it changes nothing and y
    // lands in menu 0.
    const MenuStructure structure =
        AnalyzeMenuStructure({">A", "x=1", ">B", "<", "---", "<", "<", "y=2"});
    std::vector<int> before;
    for (size_t i = 0; i < 8; ++i) {
        before.push_back(structure.MenuBefore(i));
    }
    EXPECT_EQ(before, (std::vector<int>{0, 1, 1, 2, 1, 1, 0, 0}));
    // The menu after a line is the menu before the next one, so this list is the one above moved
    // by one place.
    EXPECT_EQ(structure.MenuAfter, (std::vector<int>{1, 1, 2, 1, 1, 0, 0, 0}));
    ASSERT_EQ(structure.Menus.size(), 3u);
    // OpenLine is an index from 0, while the Line of a step, compared below, counts from 1: the
    // line ">A" is 0 here and 1 there.
    EXPECT_EQ(structure.Menus[1].OpenLine, 0);
    EXPECT_EQ(structure.Menus[1].Entries, 3);  // x, B, the separator
    EXPECT_EQ(structure.Menus[2].Parent, 1);
    EXPECT_EQ(structure.Menus[2].Depth, 2);
    EXPECT_EQ(structure.Menus[2].Entries, 0);
    // Steps: Submenu A, Item x, Submenu B, Separator, Item y: each names the line it came from.
    std::vector<int> stepLines;
    for (const MenuStep& step : structure.Steps) {
        stepLines.push_back(step.Line);
    }
    EXPECT_EQ(stepLines, (std::vector<int>{1, 2, 3, 5, 8}));
}

TEST(AnalyzeMenuStructure, AnOpenLineBeyondTheLimitMakesNoMenu) {
    MenuLineList lines;
    // One opening line more than the limit: the lines with index 0 to kSubmenuStackSize - 1 each
    // open a menu, and the one at index kSubmenuStackSize is the first that cannot.
    for (int i = 0; i < kSubmenuStackSize + 1; ++i) {
        lines.push_back(">L" + std::to_string(i + 1));
    }
    lines.push_back("x=1");
    const MenuStructure structure = AnalyzeMenuStructure(lines);
    const size_t last = static_cast<size_t>(kSubmenuStackSize);
    // The menus that did open, plus the popup itself at index 0.
    EXPECT_EQ(structure.Menus.size(), last + 1);
    EXPECT_EQ(structure.MenuAfter[last], structure.MenuBefore(last));
    // The item after the refused line belongs to the innermost menu that did open, whose number
    // equals the limit because each opening line before it added one menu.
    EXPECT_EQ(structure.MenuAfter.back(), kSubmenuStackSize);
}

// The whole report, each fact in its place: which file was looked at, why the program went
// on to the default one or not, and what it reads in the end.
TEST(ExplainMenuChoice, FollowsTheProgramsFallback) {
    // Every case asks about the same executable path, so this first line is common to all reports.
    // The name ends at the first '.', not at the extension, which gives "my" and not "my.editor".
    const Text name =
        "application name \"my\": the file name \"My.Editor.exe\" up to its first "
        "'.', lowercased\n";
    struct Case {
        const char* label;
        std::map<Text, int64_t> sizes;  // missing: -1; the program refuses a size above 100
        bool read;
        Text report;  // after the application name
    };
    // Only a size of -1, a missing file, leads on to the default menu. The folder and the file
    // that is too large both have a default file beside them and must still be reported as
    // failures of "d/my.pop" itself.
    const Case cases[] = {
        {"its own file",
         {{"d/my.pop", 10}, {"d/default.pop", 5}},
         true,
         "d/my.pop: exists\nreads d/my.pop\n"},
        {"the default file",
         {{"d/default.pop", 5}},
         true,
         "d/my.pop: does not exist, so the default menu file is used\nd/default.pop: exists\n"
         "reads d/default.pop\n"},
        {"neither",
         {},
         false,
         "d/my.pop: does not exist, so the default menu file is used\nd/default.pop: does not "
         "exist\nd/default.pop cannot be opened: the program shows \"File Not Found Error\"\n"},
        {"a folder of that name does not fall back",
         {{"d/my.pop", -2}, {"d/default.pop", 5}},
         false,
         "d/my.pop: is a directory\nd/my.pop cannot be opened: the program shows \"File Not "
         "Found Error\"\n"},
        {"a file the program refuses for its size does not fall back",
         {{"d/my.pop", 1000}, {"d/default.pop", 5}},
         false,
         "d/my.pop: exists\nd/my.pop is larger than the 16 MiB the program reads: it shows "
         "\"File Not Found Error\"\n"},
    };
    for (const Case& c : cases) {
        MenuFileSystem files;
        // Answers from the table of the current case: -1 for a path that is not listed, otherwise
        // the listed value, where -2 means a directory. The lambda holds c by reference, which is
        // enough because files lives no longer than this pass of the loop.
        files.PathSize = [&c](const Text& path) {
            const auto found = c.sizes.find(path);
            return found == c.sizes.end() ? int64_t{-1} : found->second;
        };
        files.ReadFile = [&c](const Text& path) {
            const auto found = c.sizes.find(path);
            // A missing path and a directory both fail to open, as either has no bytes to read.
            // This test comes first because the size is looked up through found, which must not be
            // the end iterator.
            if (found == c.sizes.end() || found->second < 0) {
                return MenuFileRead::CannotOpen;
            }
            // A limit of 100 lets a listed size of 1000 take the refused path without a real large
            // file. The report still names 16 MiB, since that text does not come from this
            // function.
            return found->second > 100 ? MenuFileRead::TooLarge : MenuFileRead::Read;
        };
        const MenuChoiceReport report =
            ExplainMenuChoice("\\device\\harddiskvolume2\\apps\\My.Editor.exe", "d/", files);
        EXPECT_EQ(report.Read, c.read) << c.label;
        EXPECT_EQ(report.Text, name + c.report) << c.label;
    }
}

// What VkKeyScanExW and MapVirtualKeyExW answer on Windows for these layouts.
TEST(BuiltInKeyLayout, AnswersAsWindowsLayoutsDo) {
    struct Case {
        const char* layout;
        char32_t ch;
        short key;
    };
    // The keys are written as VkKeyScanExW returns them: key code in the low byte, shift state in
    // the high byte (1 Shift, 2 Ctrl, 4 Alt). German '@' is 0x651, so key 0x51 with state 6, Ctrl
    // and Alt together. -1 means that no key types the character, as for Latin letters on the
    // Russian layout.
    const Case cases[] = {
        {"us", 'a', 0x41},        {"us", 'A', 0x141},      {"us", '(', 0x139},
        {"us", ')', 0x130},       {"us", '\t', 0x09},      {"us", U'\u00E9', -1},
        {"de", 'z', 0x5A},        {"de", 'y', 0x59},       {"de", '@', 0x651},
        {"de", U'\u20AC', 0x645}, {"de", U'\u00DF', 0xDB}, {"de", '^', -1},
        {"fr", 'a', 0x41},        {"fr", 'q', 0x51},       {"fr", '1', 0x131},
        {"fr", U'\u00E9', 0x32},  {"fr", 'm', 0x4D},       {"fr", '@', 0x630},
        {"ru", 'a', -1},          {"ru", 'c', -1},         {"ru", U'\u0444', 0x41},
        {"ru", U'\u0424', 0x141}, {"ru", U'\u0451', 0xC0}, {"ru", '7', 0x37},
    };
    for (const Case& c : cases) {
        KeyLayout layout;
        ASSERT_TRUE(BuiltInKeyLayout(c.layout, layout)) << c.layout;
        const CharKey key = layout.KeyOfChar(c.ch);
        // Turns the table's value into the form that KeyOfChar returns, so the rows can keep the
        // notation of Windows while code and modifiers are compared separately.
        const CharKey expected = CharKeyOfKeyScan(c.key);
        EXPECT_EQ(key.Code, expected.Code)
            << c.layout << " U+" << std::hex << static_cast<unsigned>(c.ch);
        EXPECT_EQ(key.Modifiers, expected.Modifiers)
            << c.layout << " U+" << std::hex << static_cast<unsigned>(c.ch);
        // Holds for the -1 rows as well: German '^' is expected as a character without a key, not
        // as a dead key.
        EXPECT_FALSE(key.Dead) << c.layout << " U+" << std::hex << static_cast<unsigned>(c.ch);
    }
    struct ScanCase {
        const char* layout;
        uint8_t keyCode;
        uint16_t scan;
    };
    // The same letter lies in different places: 'Z' on the German layout has the scan code 0x15,
    // and 'Y' has 0x2C. A key code without a place on the keyboard, such as 0xFF, gives 0.
    const ScanCase scans[] = {
        {"us", 'A', 0x1E},  {"de", 'Z', 0x15},  {"de", 'Y', 0x2C},  {"fr", 'A', 0x10},
        {"fr", 'M', 0x27},  {"us", 0x0D, 0x1C}, {"us", 0x25, 0x4B}, {"us", 0xFF, 0},
        {"us", 0x2C, 0x37},  // Print Screen as the program sends it, not the SysRq code 0x54
    };
    for (const ScanCase& c : scans) {
        KeyLayout layout;
        ASSERT_TRUE(BuiltInKeyLayout(c.layout, layout));
        EXPECT_EQ(layout.ScanOfCode(c.keyCode).ScanCode, c.scan)
            << c.layout << " key 0x" << std::hex << static_cast<unsigned>(c.keyCode);
    }
    KeyLayout unknown;
    // An unknown layout name is answered with false, which the caller has to test before using the
    // layout.
    EXPECT_FALSE(BuiltInKeyLayout("xx", unknown));
}

TEST(Diagnostics, RenderAndExitStatus) {
    Diagnostic warning;
    warning.Line = 3;
    warning.Column = 9;
    warning.Check = Check::UnknownToken;
    warning.Message = "unknown token '{Enter}': it sends nothing";
    warning.Hint = "did you mean '{ENTER}'?";
    // The hint has a position of its own, printed on its note line; here it is the same as the
    // warning's.
    warning.HintLine = 3;
    warning.HintColumn = 9;
    EXPECT_EQ(FormatDiagnostic("m.pop", warning, true),
              "m.pop:3:9: warning: unknown token '{Enter}': it sends nothing [QP201]\n"
              "m.pop:3:9: note: did you mean '{ENTER}'? [QP201]\n");
    // With the last argument false the hint line is left out, and the finding itself stays the
    // same.
    EXPECT_EQ(FormatDiagnostic("m.pop", warning, false),
              "m.pop:3:9: warning: unknown token '{Enter}': it sends nothing [QP201]\n");
    // Line and Column stay at their defaults, which marks a finding about the whole file: the
    // output has no ":line:column" after the name.
    Diagnostic whole;
    whole.Check = Check::FileUnreadable;
    whole.Message = "cannot read the file";
    EXPECT_EQ(FormatDiagnostic("m.pop", whole, true),
              "m.pop: error: cannot read the file [QP001]\n");

    Diagnostic note;
    // No severity is set on these findings; it follows from the check, and the exit status from
    // the severity.
    note.Check = Check::UnquotedParameters;
    Diagnostic error;
    error.Check = Check::Utf16Mark;
    struct Case {
        const char* label;
        std::vector<Diagnostic> found;
        int status;
    };
    // The gravest finding decides: 0 for nothing or notes, 1 for a warning, 2 for an error. The
    // last row puts the error first, so a status taken from the last finding would give 1 and
    // fail.
    const Case cases[] = {
        {"nothing", {}, 0},
        {"notes only", {note, note}, 0},
        {"a warning", {note, warning}, 1},
        {"an error before a warning", {error, warning}, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExitStatusOf(c.found), c.status) << c.label;
    }
}

// The formats of diagnostics.def: arguments in their places, %select picking an alternative,
// and defined text for what a format or its arguments leave out.
TEST(FormatMessage, PutsArgumentsInTheirPlaces) {
    struct Case {
        const char* label;
        const char* format;
        std::vector<Text> arguments;
        Text expected;
    };
    // "%%" is taken as a pair before a digit is looked for, so "100%%0" gives "100%0" and uses no
    // argument. In "%select{a%|b|c%}d}0" the escaped signs do not separate or close, which leaves
    // the alternatives "a|b" and "c}d"; choice 1 is the second. An unclosed select drops
    // everything from its '%' on.
    const Case cases[] = {
        {"in order", "'%0' is not '%1'", {"a", "b"}, "'a' is not 'b'"},
        {"out of order and twice", "%1%0%1", {"a", "b"}, "bab"},
        {"braces outside a select are text", "unknown token '{%0}'", {"x"}, "unknown token '{x}'"},
        {"the first alternative",
         "the %select{label|title}0 is empty",
         {"0"},
         "the label is empty"},
        {"the second alternative",
         "the %select{label|title}0 is empty",
         {"1"},
         "the title is empty"},
        {"an empty alternative", "nothing%select{| (more)}0", {"0"}, "nothing"},
        {"an argument inside an alternative", "%select{none|'%1'}0", {"1", "x"}, "'x'"},
        {"'}' and '|' written with '%' inside a select", "%select{a%|b|c%}d}0", {"1"}, "c}d"},
        {"a '%' written twice", "100%% of %0", {"x"}, "100% of x"},
        {"a '%' before a digit written twice", "100%%0", {"x"}, "100%0"},
        {"a '%' at the end", "50%", {}, "50%"},
        {"an argument not given", "'%0' and '%1'", {"a"}, "'a' and ''"},
        {"a choice beyond the alternatives", "[%select{a|b}0]", {"2"}, "[]"},
        {"a choice that is not a number", "[%select{a|b}0]", {"x"}, "[]"},
        {"a select that is never closed", "[%select{a|b", {"1"}, "["},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatMessage(c.format, c.arguments), c.expected) << c.label;
    }
}

// What the compiler holds each report to: the arguments its formats take.
TEST(ArgumentCountOf, CountsUpToTheHighestArgument) {
    struct Case {
        const char* format;
        int count;
    };
    // The count is the highest argument number plus one, not the number of places: "only %1" needs
    // two arguments though it shows one. In "%select{a%}|b}2" the escaped brace does not close the
    // select, so its argument is the 2 after the last brace, and the count is 3.
    const Case cases[] = {
        {"fixed text", 0},
        {"'%0' is not '%1'", 2},
        {"only %1", 2},
        {"{%0}", 1},
        {"%select{a|b}0", 1},
        {"%select{a|'%1'}0", 2},
        {"%select{a%}|b}2", 3},
        {"100%%0", 0},
        {"a }0 outside a select", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ArgumentCountOf(c.format), c.count) << c.format;
    }
}

// No two checks share a code, and the list is in code order.
TEST(CheckTable, CodesAreDistinctAndInOrder) {
    for (size_t i = 1; i < std::size(kChecks); ++i) {
        // Text compares the characters, where two plain char pointers would compare addresses.
        // Strictly less between neighbours proves both order and distinctness for the whole list.
        EXPECT_LT(Text(kChecks[i - 1].Code), Text(kChecks[i].Code)) << kChecks[i].Code;
    }
}

// docs/checks.md explains every code under a heading "### CODE — TITLE", with " (note)" or
// " (error)" after the title of a code of that severity: one heading for each row of the
// table, the row's own title, and none for a code the table does not have.
TEST(CheckTable, DocsHaveOneEntryPerCode) {
    // QP_SOURCE_DIR has to be a string literal given by the build, as it is joined to the path
    // while compiling.
    std::ifstream docs(QP_SOURCE_DIR "/docs/checks.md");
    ASSERT_TRUE(docs.is_open());
    std::map<Text, std::vector<Text>> headings;  // code -> the titles under it
    Text line;
    while (std::getline(docs, line)) {
        if (line.compare(0, 6, "### QP") == 0) {
            const size_t dash = line.find(" \xE2\x80\x94 ");  // " — "
            ASSERT_NE(dash, Text::npos) << line;
            // The code starts after the four bytes of "### ". The separator is five bytes long, a
            // space, the three-byte dash and a space, so the title starts at dash + 5.
            headings[line.substr(4, dash - 4)].push_back(line.substr(dash + 5));
        }
    }
    for (const CheckRow& row : kChecks) {
        const Text suffix = row.Severity == Severity::Note    ? " (note)"
                            : row.Severity == Severity::Error ? " (error)"
                                                              : "";
        // Comparing the whole list catches a missing heading and a doubled one alike: operator[]
        // makes an empty list for a code that has no heading, and two headings give two titles.
        EXPECT_EQ(headings[row.Code], std::vector<Text>{row.Title + suffix}) << row.Code;
        // Also removes the empty entry that operator[] may just have made. What is left after the
        // loop are headings whose code is not in the table.
        headings.erase(row.Code);
    }
    // The streamed text is evaluated only when the expectation fails, and then the map has a first
    // element to read.
    EXPECT_TRUE(headings.empty()) << "explained but not a code: " << headings.begin()->first;
}

// Text(n, c) repeats a single byte; this repeats a whole string, which multi-byte characters and
// lines need. A count of 0 gives an empty text.
Text Repeat(const Text& text, int times) {
    Text repeated;
    for (int i = 0; i < times; ++i) {
        repeated += text;
    }
    return repeated;
}

TEST(Diagnostics, QuotedTextIsShortAndValid) {
    struct Case {
        const char* label;
        Text text;
        Text excerpt;
    };
    // The cut is after 40 characters, however many bytes they take: 20 x and 30 times U+00E9 are
    // 50 characters in 80 bytes, and 20 of each remain before the ellipsis.
    const Case excerpts[] = {
        {"short text stays", "Greeting", "Greeting"},
        {"forty characters stay", Text(40, 'a'), Text(40, 'a')},
        {"forty-one are cut", Text(41, 'a'), Text(40, 'a') + "\xE2\x80\xA6"},
        {"characters, not bytes", Text(20, 'x') + Repeat("\xC3\xA9", 30),
         Text(20, 'x') + Repeat("\xC3\xA9", 20) + "\xE2\x80\xA6"},
    };
    for (const Case& c : excerpts) {
        EXPECT_EQ(Excerpt(c.text), c.excerpt) << c.label;
    }
    // Here the field excerpt holds the text expected from ShownAsUtf8. A byte that belongs to no
    // valid sequence becomes one U+FFFD, so the two bytes of a cut sequence give two. Some
    // literals are split in two because the letter that follows is a hex digit and would be read
    // into the escape.
    const Case shown[] = {
        {"valid text stays", "Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC", "Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC"},
        {"a stray byte",
         "a\xFF"
         "b",
         "a\xEF\xBF\xBD"
         "b"},
        {"each byte of a cut sequence", "\xE2\x82", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"an overlong form", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"the replacement character itself stays", "\xEF\xBF\xBD", "\xEF\xBF\xBD"},
    };
    for (const Case& c : shown) {
        EXPECT_EQ(ShownAsUtf8(c.text), c.excerpt) << c.label;
    }
}

TEST(MenuTree, ShowsLabelsAndScriptsAsTheyComeOut) {
    struct Case {
        const char* label;
        Text text;
        Text expected;
    };
    // The character after the first single '&' is shown in brackets, as a whole character even
    // when it takes two bytes, and single marks disappear from the label. "&a&b" therefore becomes
    // "ab [a]".
    const Case labels[] = {
        {"access key", "&Greeting", "Greeting [G]"},
        {"the first mark counts", "&a&b", "ab [a]"},
        {"a doubled mark is an ampersand", "Salt && pepper", "Salt & pepper"},
        {"a lone mark at the end", "Salt &", "Salt "},
        {"a tab", "a\tb",
         "a\xE2\x87\xA5"
         "b"},
        {"a multi-byte key", "&\xC3\x89t\xC3\xA9", "\xC3\x89t\xC3\xA9 [\xC3\x89]"},
    };
    for (const Case& c : labels) {
        EXPECT_EQ(ShownLabel(c.text), c.expected) << c.label;
    }
    // What is shown comes from the keys a script sends: {Enter} is not a token and leaves no
    // trace, while a modifier appears where it goes down and again where it comes up.
    const Case scripts[] = {
        {"Enter", "Hi{ENTER}", "Hi\xE2\x8F\x8E"},
        {"unknown tokens type nothing", "a{Enter}b", "ab"},
        {"a modifier", "{Ctrl}c{CONTROLUP}",
         "\xE2\x9F\xA8"
         "Ctrl down\xE2\x9F\xA9"
         "c\xE2\x9F\xA8"
         "Ctrl up\xE2\x9F\xA9"},
        {"an unclosed brace is typed", "a{b", "a{b"},
    };
    for (const Case& c : scripts) {
        EXPECT_EQ(ShownScript(c.text), c.expected) << c.label;
    }
}

// Inputs where each finding could quote a text as long as the file: the whole output must
// stay within a bound linear in the file's size, with every finding shown (--all) too.
TEST(CheckMenuSource, OutputGrowsWithTheFileNotItsSquare) {
    const Text longText(50000, 'x');
    Text deep;
    // One level short of the limit, so that the long title in the second case opens the last
    // possible submenu and each ">x" after it is refused.
    for (int i = 0; i < kSubmenuStackSize - 1; ++i) {
        deep += ">S\n";
    }
    struct Case {
        const char* label;
        Text bytes;
    };
    // Sized so that quoting the long text in each finding would break the bound. The first file
    // has 75,005 bytes, which allows 4,800,320 bytes of output, while 5000 findings with 50,000
    // letters each would print about 250 million.
    const Case cases[] = {
        {"a long first label, then its access key again and again",
         "&A" + longText + "=a\n" + Repeat("&a=b\n", 5000)},
        {"a long title of the innermost submenu, then opening lines past the limit",
         deep + ">" + longText + "\n" + Repeat(">x\n", 5000)},
        {"a long text after many closing lines",
         Repeat("<" + longText + "\n", 1) + Repeat("<y\n", 5000)},
        {"a long launch, cut many times", Repeat("a=\"c:\\" + Text(2000, 'p') + "\n", 200)},
    };
    for (const Case& c : cases) {
        // With All the limit on findings per code is off, so the bound must then hold through
        // short quotes alone.
        for (const bool all : {false, true}) {
            CheckOptions options;
            options.All = all;
            size_t printed = 0;
            for (const Diagnostic& d : CheckMenuSource(ReadMenuSource(c.bytes), options)) {
                printed += FormatDiagnostic("m.pop", d, true).size();
            }
            EXPECT_LE(printed, 64 * c.bytes.size()) << c.label << (all ? ", --all" : "");
        }
    }
}

// "3:9": where a finding stands.
Text PlaceOf(const Diagnostic& diagnostic) {
    return std::to_string(diagnostic.Line) + ":" + std::to_string(diagnostic.Column);
}

// "first:column" ... "last:column".
std::vector<Text> PlacesInColumn(int first, int last, int column) {
    // Both ends are included, so 1 to 20 gives twenty places; a first beyond last gives none.
    std::vector<Text> places;
    for (int line = first; line <= last; ++line) {
        places.push_back(std::to_string(line) + ":" + std::to_string(column));
    }
    return places;
}

// Takes the first list by value, so it can append to its own copy and leave the caller's list as
// it was.
std::vector<Text> Joined(std::vector<Text> first, const std::vector<Text>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// docs/checks.md: after 20 findings of one code in one file the rest are counted in one note
// (QP004), placed at the last of them; --all shows every finding.
TEST(CheckMenuSource, ShowsTwentyFindingsOfACodeAndCountsTheRestAtTheLast) {
    struct Case {
        const char* label;
        Text bytes;
        bool all;
        Check check;
        std::vector<Text> shown;  // where each finding of `check` stands, in file order
        std::vector<Text> notes;  // each QP004 note: its place and its text
    };
    // The part of a note that is the same in each row; the place, the count and the code stand
    // before it.
    const Text note = " are not shown, the last of them here: --all shows every finding";
    // A lone CR ends an editor line, so 21 copies of "x=1\r" give 21 lines with the CR at column
    // 4. In "x={Alt}{Ctrl}" the tokens stand at columns 3 and 8. After 19 earlier findings {Alt}
    // is the twentieth and still shown, and {Ctrl} is counted in a note at 20:8.
    const Case cases[] = {
        {"twenty are all shown",
         Repeat("x=1\r", 20),
         false,
         Check::LoneCr,
         PlacesInColumn(1, 20, 4),
         {}},
        {"the twenty-first is counted",
         Repeat("x=1\r", 21),
         false,
         Check::LoneCr,
         PlacesInColumn(1, 20, 4),
         {"21:4 1 more findings of QP103" + note}},
        {"--all shows the twenty-first",
         Repeat("x=1\r", 21),
         true,
         Check::LoneCr,
         PlacesInColumn(1, 21, 4),
         {}},
        // Two modifiers left down in one script: the findings come in the order of the line.
        {"two held back on one line",
         Repeat("x={Ctrl}\n", 20) + "x={Alt}{Ctrl}\n",
         false,
         Check::ModifierLeftDown,
         PlacesInColumn(1, 20, 3),
         {"21:8 2 more findings of QP204" + note}},
        {"the twentieth and one held back on one line",
         Repeat("x={Ctrl}\n", 19) + "x={Alt}{Ctrl}\n",
         false,
         Check::ModifierLeftDown,
         Joined(PlacesInColumn(1, 19, 3), {"20:3"}),
         {"20:8 1 more findings of QP204" + note}},
    };
    for (const Case& c : cases) {
        CheckOptions options;
        options.All = c.all;
        std::vector<Text> shown;
        std::vector<Text> notes;
        for (const Diagnostic& d : CheckMenuSource(ReadMenuSource(c.bytes), options)) {
            // Findings of other codes are passed over, as a row is about one check and its notes.
            if (d.Check == c.check) {
                shown.push_back(PlaceOf(d));
            } else if (d.Check == Check::MoreFindings) {
                notes.push_back(PlaceOf(d) + " " + d.Message);
            }
        }
        EXPECT_EQ(shown, c.shown) << c.label;
        EXPECT_EQ(notes, c.notes) << c.label;
    }
}

// Each code with findings held back gets its own note, however many codes have them.
TEST(CheckMenuSource, EveryCodeBeyondTheLimitGetsItsNote) {
    // Twenty-one findings of each of 21 codes, the lines in code order.
    const Text lines[] = {
        "a\0b=1"s,                       // QP102
        "a=1\rb=1",                      // QP103
        "a\tb=1",                        // QP104
        "x={zz}",                        // QP201
        "x={}",                          // QP202
        "x={",                           // QP203
        "x={Ctrl}",                      // QP204
        "x=\"c:\\a.exe -x",              // QP301
        "x=\"D:\\my.dir\\app.exe -x\"",  // QP302
        "x=\"notepad\"",                 // QP303
        "x= \"a.exe\"",                  // QP304
        "x=\"c:\\a.exe a b\"",           // QP305
        "Edit=pop-edit",                 // QP401
        "Pop-edit x",                    // QP402
        "<",                             // QP501
        ">s\n<x",                        // QP502 and QP505
        "=x",                            // QP506
        "----",                          // QP507
        "Salt &=1",                      // QP509
    };
    Text bytes;
    for (const Text& line : lines) {
        // Twenty-one copies are one more than the limit of 20, the smallest number that leaves a
        // finding to be counted in a note.
        bytes += Repeat(line + "\n", 21);
    }
    // One copy more than for the other lines: the first "&A" has no earlier access key to clash
    // with, so 22 lines make 21 findings.
    bytes += Repeat("&A=1\n", 22);  // QP508
    const MenuSource source = ReadMenuSource(bytes);

    CheckOptions all;
    all.All = true;
    std::map<Text, int> made;  // code -> findings
    for (const Diagnostic& d : CheckMenuSource(source, all)) {
        // Counted with All set, so that no finding is held back and the numbers are the true ones.
        // The map also keeps the codes sorted.
        ++made[RowOf(d.Check).Code];
    }
    std::vector<Text> beyond;
    for (const auto& [code, count] : made) {
        if (count > 20) {
            beyond.push_back(code);
        }
    }
    // The notes are findings of one code themselves. With more than 20 of them expected, the test
    // would fail if the limit of 20 were applied to the notes too.
    ASSERT_GT(beyond.size(), 20u) << "more codes beyond the limit than one code has shown";

    std::vector<Text> noted;
    for (const Diagnostic& d : CheckMenuSource(source, CheckOptions{})) {
        if (d.Check == Check::MoreFindings) {
            // The message has the count in front of the code, so the code is found by its "QP" and
            // is five characters long.
            noted.push_back(d.Message.substr(d.Message.find("QP"), 5));
        }
    }
    // The notes come in the order of their places in the file, while beyond has the sorted order
    // of the map. A code noted twice would still make the lists differ.
    std::sort(noted.begin(), noted.end());
    EXPECT_EQ(noted, beyond);
}

// The checker refuses exactly what the program's own reading refuses, and says so.
TEST(CheckMenuSource, RefusesWhatTheProgramRefuses) {
    struct Case {
        const char* label;
        size_t size;
    };
    const Case cases[] = {
        {"at the limit", kMenuFileSizeLimit},
        {"one byte beyond", kMenuFileSizeLimit + 1},
    };
    for (const Case& c : cases) {
        // A single line without a line end, so the size alone decides between the two cases.
        const Text bytes(c.size, 'a');
        // Points into bytes without owning them, so bytes has to outlive the reader.
        MemoryBlocks memory{bytes.data(), bytes.size(), 0};
        LineReader reader = LineReaderOverMemory(memory);
        MenuLineList lines;
        const bool programReads = ReadMenuLinesWithinLimit(reader, bytes.size(), lines);

        const MenuSource source = ReadMenuSource(bytes);
        EXPECT_EQ(source.Read, programReads) << c.label;
        // Compared in the refused case as well: whatever lines the program's reading leaves there,
        // the checker's source must have the same.
        EXPECT_EQ(source.Lines, lines) << c.label;
        const std::vector<Diagnostic> found = CheckMenuSource(source, CheckOptions{});
        // The refusal must be the first finding; the test for an empty list comes before the
        // access to found[0].
        const bool refused = !found.empty() && found[0].Check == Check::FileTooLarge;
        EXPECT_EQ(refused, !programReads) << c.label;
        // A refusal is an error and gives 2. The file at the limit must give 0, so it may bring up
        // notes but no warning.
        EXPECT_EQ(ExitStatusOf(found), programReads ? 0 : 2) << c.label;
    }
}

// popcheck --which reads a menu file as the program does: one beyond the limit is refused.
TEST(ReadMenuFileAsProgram, RefusesAFileBeyondTheLimit) {
    const Text path = testing::TempDir() + "qp_check_size.pop";
    struct Case {
        const char* label;
        size_t size;
        MenuFileRead read;
    };
    const Case cases[] = {
        {"at the limit", kMenuFileSizeLimit, MenuFileRead::Read},
        {"one byte beyond", kMenuFileSizeLimit + 1, MenuFileRead::TooLarge},
    };
    for (const Case& c : cases) {
        {
            // Binary mode writes the bytes as they are, and the inner block closes the file before
            // it is read, so its full size is on disk by then.
            std::ofstream file(path, std::ios::binary);
            file << Text(c.size, 'a');
        }
        EXPECT_EQ(ReadMenuFileAsProgram(path), c.read) << c.label;
    }
    // Deletes the test's file and at the same time sets up the last case, a path that does not
    // exist, which must be told apart from a file that is too large.
    std::remove(path.c_str());
    EXPECT_EQ(ReadMenuFileAsProgram(path), MenuFileRead::CannotOpen);
}

}  // namespace
