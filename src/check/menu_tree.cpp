/*
 * Turns a menu source into readable text: a header with counts and encoding, then a row for each
 * step that AnalyzeMenuStructure yields. A separator becomes a rule, a submenu its label and an
 * arrow, and an item its label followed by what DecideMenuAction makes of its line. Launches are
 * worded by the Windows or the Linux rules, with the finder's answer worked into the sentence.
 * Keystroke scripts are walked piece by piece, and a token is drawn from its own key events.
 * Nothing is kept between calls.
 */
#include "check/menu_tree.h"

#include <cstdio>

#include "actions/menu_action.h"
#include "check/key_names.h"
#include "check/menu_structure.h"
#include "keys/key_script.h"
#include "menu/menu_label.h"
#include "menu/menu_shape.h"
#include "system/launch_words.h"

namespace {

const char kTab[] = "\xE2\x87\xA5";           // ⇥
const char kSubmenuArrow[] = "\xE2\x96\xB8";  // ▸
const char kSeparatorRule[] =
    "\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80"
    "\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80";  // ──────────

// Right-aligns `text`: ("12", 4) gives two spaces and "12". Text that is already wide enough comes
// back whole, which also keeps the unsigned subtraction from wrapping round.
Text Padded(const Text& text, size_t width) {
    return text.size() >= width ? text : Text(width - text.size(), ' ') + text;
}

// What one token presses, from its own translation.  "ENTER" -> "⏎"; "Ctrl" -> "⟨Ctrl down⟩"
Text ShownToken(int token) {
    const std::vector<KeyEvent>& events = TokenEvents(token);
    // Two events on one key code count as a plain keystroke and get the key's symbol. Anything
    // else, such as a lone modifier press, is spelled out event by event.
    if (events.size() == 2 && events[0].KeyCode == events[1].KeyCode) {
        return KeySymbol(events[0].KeyCode);
    }
    Text shown;
    for (const KeyEvent& event : events) {
        shown += "\xE2\x9F\xA8" + KeyName(event.KeyCode) +
                 (event.Direction == KeyDirection::Press ? " down" : " up") + "\xE2\x9F\xA9";
    }
    return shown;
}

Text Quoted(const Text& text) {
    return "\"" + text + "\"";
}

// A launch by the Linux rule, from the same decision the program makes.
// "sh -c x", sh found -> starts "sh" with arguments "-c" "x";
// "notes.txt" -> opens "notes.txt" with its default application ("notes.txt": no program)
Text ShownLinuxLaunch(const Text& launchText, const ProgramFinder& findProgram) {
    ProgramPresence presence = ProgramPresence::Unknown;
    // An unknown word is let through as if it were a program, so the decision takes the "starts"
    // branch. `presence` remembers the answer, and the condition is added to the sentence further
    // down.
    const LinuxLaunch launch = DecideLinuxLaunch(launchText, [&](const Text& word) {
        presence = findProgram ? findProgram(word) : ProgramPresence::Unknown;
        return presence != ProgramPresence::NotFound;
    });
    const Text opens = "opens " + Quoted(launch.Document) + " with its default application";
    if (!launch.StartsProgram) {
        if (launch.Document.empty()) {
            return "starts nothing";
        }
        // With "notes.txt" and a finder that says NotFound, Document and Words[0] are both set, so
        // the text names the word that was tried.
        return launch.Words.empty()
                   ? opens
                   : opens + " (" + Quoted(launch.Words[0]) + " is no program found from here)";
    }
    Text shown = "starts " + Quoted(launch.Words[0]);
    for (size_t i = 1; i < launch.Words.size(); ++i) {
        shown += (i == 1 ? " with arguments " : " ") + Quoted(launch.Words[i]);
    }
    if (presence == ProgramPresence::Unknown) {
        shown += " if it is a program on PATH or an executable file, else " + opens;
    }
    return shown;
}

Text ShownAction(const Text& line, const Text& menuFilePath, const ProgramFinder& findProgram,
                 LaunchRules rules) {
    const MenuAction action = DecideMenuAction(line, menuFilePath);
    // Linux words its own Edit and Launch; a Keys action falls through to the switch, as typing
    // reads the same under both rules.
    if (rules == LaunchRules::Linux) {
        if (action.Kind == MenuActionKind::Edit) {
            return "opens this menu file in the default application for plain text";
        }
        if (action.Kind == MenuActionKind::Launch) {
            // The program starts the file and its parameters joined again.
            return ShownLinuxLaunch(action.File + action.Parameters, findProgram);
        }
    }
    switch (action.Kind) {
        case MenuActionKind::Edit:
            return "opens this menu file in " + action.File;
        case MenuActionKind::Launch: {
            Text shown = "starts " + Quoted(action.File);
            const Text parameters = TextTrim(action.Parameters);
            if (!parameters.empty()) {
                shown += " with parameters " + Quoted(parameters);
            }
            // An empty std::function throws when called, hence the test before it. Unknown adds no
            // remark here, unlike in the Linux text.
            if (findProgram && findProgram(action.File) == ProgramPresence::NotFound) {
                shown += " (not found from here)";
            }
            return shown;
        }
        case MenuActionKind::Keys:
            break;
    }
    // A script made of nothing but unknown tokens is not empty, yet its shown form is, so it too
    // reads "types nothing".
    const Text typed = ShownScript(action.Script);
    return typed.empty() ? "types nothing" : "types " + Quoted(typed);
}

}  // namespace

Text ShownLabel(const Text& label) {
    const LabelParts parts = ParseMenuLabel(label);
    Text shown;
    for (const char c : parts.Shown) {
        if (c == '\t') {
            shown += kTab;
        } else {
            shown += c;
        }
    }
    if (parts.AccessKeySize == 0) {
        return shown;
    }
    // The key is cut from parts.Shown, not from `shown`: each tab has grown from one byte to three
    // there, so in "a\tb" the b moves from byte 2 to byte 4.
    return shown + " [" + parts.Shown.substr(parts.AccessKey, parts.AccessKeySize) + "]";
}

Text ShownScript(const Text& script) {
    Text shown;
    KeyScriptScan scan;
    KeyScriptPiece piece;
    while (NextKeyScriptPiece(script, scan, piece)) {
        switch (piece.Kind) {
            case KeyScriptPieceKind::Characters:
            // An unclosed piece is copied as it stands, like ordinary characters.
            case KeyScriptPieceKind::Unclosed:
                shown.append(script, piece.Start, piece.Size);
                break;
            case KeyScriptPieceKind::Token:
                shown += ShownToken(piece.Token);
                break;
            case KeyScriptPieceKind::UnknownToken:
                break;
        }
    }
    return shown;
}

Text EncodingName(const MenuSource& source) {
    switch (source.Encoding) {
        case MenuEncoding::Utf8WithMark:
            return "UTF-8 with byte-order mark";
        case MenuEncoding::Utf8:
            return "UTF-8";
        case MenuEncoding::Ansi:
            break;
    }
    for (char c : source.Bytes) {
        // Where char is signed, bytes from 0x80 up are negative; without the cast the test would
        // fail for them and the answer would be "ASCII".
        if (static_cast<unsigned char>(c) >= 0x80) {
            return "the ANSI code page";
        }
    }
    return "ASCII";
}

Text MenuTreeText(const MenuSource& source, const Text& fileName, const Text& menuFilePath,
                  const ProgramFinder& findProgram, LaunchRules rules) {
    const MenuStructure structure = AnalyzeMenuStructure(source.Lines);
    Text out = fileName + ": " + std::to_string(structure.Steps.size()) +
               (structure.Steps.size() == 1 ? " entry in " : " entries in ") +
               std::to_string(structure.Menus.size()) +
               (structure.Menus.size() == 1 ? " menu" : " menus") + ", read as " +
               EncodingName(source) + "\n";
    out += "line    id  entry\n";
    for (size_t s = 0; s < structure.Steps.size(); ++s) {
        const MenuStep& step = structure.Steps[s];
        const Text lineNumber =
            std::to_string(PositionInLine(source, static_cast<size_t>(step.Line - 1), 0).Line);
        const Text id = step.Kind == MenuStepKind::Item ? std::to_string(step.CommandId) : "";
        const int depth = structure.Menus[static_cast<size_t>(step.Menu)].Depth;
        out += Padded(lineNumber, 4) + "  " + Padded(id, 4) + "  " +
               Text(static_cast<size_t>(depth) * 2, ' ');
        switch (step.Kind) {
            case MenuStepKind::Separator:
                out += kSeparatorRule;
                break;
            case MenuStepKind::Submenu:
                out += ShownLabel(step.Text) + " " + kSubmenuArrow;
                break;
            case MenuStepKind::Item:
                // A command identifier is the 1-based number of the kept line, so identifier 1
                // reads Lines[0].
                out += ShownLabel(step.Text) + ": " +
                       ShownAction(source.Lines[static_cast<size_t>(step.CommandId - 1)],
                                   menuFilePath, findProgram, rules);
                break;
        }
        out += "\n";
    }
    return out;
}
