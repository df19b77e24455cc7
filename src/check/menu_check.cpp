#include "check/menu_check.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "actions/key_script.h"
#include "actions/menu_action.h"
#include "actions/virtual_keys.h"
#include "check/menu_structure.h"
#include "menu/menu_file.h"
#include "menu/menu_shape.h"
#include "text/utf8.h"

namespace {

const char kEditMark[] = "pop-edit";
const char kSeparatorLine[] = "---";

Text AsciiLower(const Text& text) {
    Text lower = text;
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

bool StartsWith(const Text& text, const Text& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

int EditDistance(const Text& a, const Text& b) {
    std::vector<int> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) {
        row[j] = static_cast<int>(j);
    }
    for (size_t i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = static_cast<int>(i);
        for (size_t j = 1; j <= b.size(); ++j) {
            const int above = row[j];
            row[j] =
                std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The byte index where the last character of `text` starts; `text` is not empty.
size_t LastCharStart(const Text& text) {
    size_t index = 0;
    size_t last = 0;
    while (index < text.size()) {
        char32_t ch = 0;
        last = index;
        index += static_cast<size_t>(DecodeUtf8(text, index, ch));
    }
    return last;
}

Text CharAt(const Text& text, size_t index) {
    char32_t ch = 0;
    return text.substr(index, static_cast<size_t>(DecodeUtf8(text, index, ch)));
}

// A layout with no key for any character: the events of a script are then those of its
// tokens alone (its characters are sent without modifiers).
KeyLayout NoKeyLayout() {
    return VirtualKeyLayout(VirtualKeyLookups{});
}

// The one modifier a token presses or releases alone, or 0.
uint8_t ModifierOfToken(const Text& name, KeyDirection direction) {
    const std::vector<KeyEvent> events = TranslateKeyScript("{" + name + "}", NoKeyLayout());
    if (events.size() == 1 && events[0].Direction == direction &&
        (events[0].KeyCode == 0x10 || events[0].KeyCode == 0x11 || events[0].KeyCode == 0x12)) {
        return events[0].KeyCode;
    }
    return 0;
}

Text ReleaseTokenOf(uint8_t modifier) {
    for (const Text& name : KeyTokenNames()) {
        if (ModifierOfToken(name, KeyDirection::Release) == modifier) {
            return name;
        }
    }
    return "";
}

// After this many findings of one code in one file, the rest are counted in one note.
const int kFindingsPerCode = 20;

struct Checker {
    const MenuSource& source;
    const CheckOptions& options;
    std::vector<Diagnostic> found;
    std::vector<int> made = std::vector<int>(CheckTable().size(), 0);  // by check
    std::vector<EditorPosition> lastHeld = std::vector<EditorPosition>(CheckTable().size());

    EditorPosition At(size_t line, size_t index) const {
        return PositionInLine(source, line, index);
    }

    // The finding, or null when it is counted but not kept: the first kFindingsPerCode of a
    // code are kept (all with --all), so memory stays bounded by the file whatever it holds.
    Diagnostic* Add(EditorPosition where, Check check, const Text& message) {
        const size_t row = static_cast<size_t>(check);
        if (++made[row] > kFindingsPerCode && !options.all) {
            lastHeld[row] = where;
            return nullptr;
        }
        Diagnostic diagnostic;
        diagnostic.line = where.line;
        diagnostic.column = where.column;
        diagnostic.check = check;
        diagnostic.message = message;
        found.push_back(diagnostic);
        return &found.back();
    }

    void Hint(Diagnostic* diagnostic, EditorPosition where, const Text& hint) {
        if (diagnostic == nullptr) {
            return;
        }
        diagnostic->hint = hint;
        diagnostic->hintLine = where.line;
        diagnostic->hintColumn = where.column;
    }

    // One note for each code that had findings held back, at the last of them.
    void AddHeldNotes() {
        for (const CheckRow& row : CheckTable()) {
            const int held = made[static_cast<size_t>(row.check)] - kFindingsPerCode;
            if (held <= 0 || options.all) {
                continue;
            }
            Add(lastHeld[static_cast<size_t>(row.check)], Check::MoreFindings,
                std::to_string(held) + " more findings of " + row.code +
                    " are not shown, the last of them here: --all shows every finding");
        }
    }
};

// --- the file's bytes and encoding --------------------------------------------------------

bool StartsWithUtf16Mark(const Text& bytes) {
    return bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') ||
                                 (bytes[0] == '\xFE' && bytes[1] == '\xFF'));
}

// The first byte that starts no valid UTF-8 sequence, or npos.
size_t FirstInvalidUtf8(const Text& text) {
    size_t index = 0;
    while (index < text.size()) {
        char32_t ch = 0;
        const int size = DecodeUtf8(text, index, ch);
        if (ch == kReplacementCharacter && size == 1) {
            return index;
        }
        index += static_cast<size_t>(size);
    }
    return Text::npos;
}

size_t FirstNonAscii(const Text& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x80) {
            return i;
        }
    }
    return Text::npos;
}

EditorPosition SplitPosition(const MenuSource& source, const SplitLine& line, size_t index) {
    return {
        line.editorLine,
        line.editorColumn + ShownCharCount(source, TextLeft(line.bytes, static_cast<int>(index)))};
}

void CheckEncoding(Checker& checker) {
    const MenuSource& source = checker.source;
    const Check kCode = Check::Encoding;
    if (source.encoding == MenuEncoding::Utf8WithMark) {
        checker.Add({1, 1}, kCode, "read as UTF-8: the file begins with UTF-8's byte-order mark");
        // The mark decides, whatever follows: a byte that is not UTF-8 shows as U+FFFD.
        for (const SplitLine& line : source.split) {
            const size_t at = FirstInvalidUtf8(line.bytes);
            if (at != Text::npos) {
                checker.Add(SplitPosition(source, line, at), Check::NotUtf8AfterMark,
                            "not UTF-8, though the file begins with UTF-8's mark: this byte "
                            "shows as \xEF\xBF\xBD (and is typed as it)");
                return;
            }
        }
        return;
    }
    for (const SplitLine& line : source.split) {
        const size_t at = source.encoding == MenuEncoding::Utf8 ? FirstNonAscii(line.bytes)
                                                                : FirstInvalidUtf8(line.bytes);
        if (at == Text::npos) {
            continue;
        }
        if (source.encoding == MenuEncoding::Utf8) {
            checker.Add(SplitPosition(source, line, at), kCode,
                        "read as UTF-8: the file is valid UTF-8 and this is its first "
                        "character outside ASCII");
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X",
                          static_cast<unsigned>(static_cast<unsigned char>(line.bytes[at])));
            checker.Add(SplitPosition(source, line, at), kCode,
                        Text("read in the system's ANSI code page: the byte ") + hex +
                            " here is not UTF-8");
        }
        return;
    }
}

void CheckLineEnds(Checker& checker) {
    const MenuSource& source = checker.source;
    int lastNulLine = 0;
    for (size_t i = 0; i < source.split.size(); ++i) {
        const SplitLine& line = source.split[i];
        const EditorPosition end = SplitPosition(source, line, line.bytes.size());
        if (line.end == LineEnd::Nul && line.editorLine != lastNulLine) {
            lastNulLine = line.editorLine;
            checker.Add(end, Check::NulByte,
                        "a NUL byte: the program ends the line here and reads what follows "
                        "as a line of its own, though an editor shows one line");
        } else if (line.end == LineEnd::LoneCr) {
            checker.Add(end, Check::LoneCr,
                        "a lone CR (no LF after it): the program ends the line here, though "
                        "some editors show one line");
        }
    }
}

// --- labels -------------------------------------------------------------------------------

// Where a label's access key is marked: the byte index of its first '&' that is not part of
// "&&" and has a character after it; npos when there is none.
// "&Go" -> 0; "Salt && &pepper" -> 8; "a&&b" -> npos; "end&" -> npos
size_t AccessKeyMark(const Text& label) {
    for (size_t i = 0; i + 1 < label.size(); ++i) {
        if (label[i] == '&') {
            if (label[i + 1] == '&') {
                ++i;
                continue;
            }
            return i;
        }
    }
    return Text::npos;
}

void CheckLabel(Checker& checker, size_t line, const Text& label, size_t offset, bool isTitle) {
    if (label.empty()) {
        checker.Add(checker.At(line, offset), Check::EmptyLabel,
                    isTitle ? "the submenu has no title: it shows as an empty entry"
                            : "the label is empty: the entry shows no text");
        return;
    }
    const size_t tab = label.find('\t');
    if (tab != Text::npos) {
        checker.Add(checker.At(line, offset + tab), Check::TabInLabel,
                    "a tab in the label: Windows shows the text after it right-aligned, "
                    "where shortcut keys go");
    }
    size_t trailing = 0;
    while (trailing < label.size() && label[label.size() - 1 - trailing] == '&') {
        ++trailing;
    }
    if (trailing % 2 == 1) {
        Diagnostic* d =
            checker.Add(checker.At(line, offset + label.size() - 1), Check::LoneAmpersand,
                        "the label ends in a lone '&': there is no character after "
                        "it to mark as the access key, and no '&' is shown");
        checker.Hint(d, checker.At(line, offset + label.size() - 1), "write '&&' to show an '&'");
    }
}

void CheckSeparatorLookAlike(Checker& checker, size_t line) {
    const Text& text = checker.source.lines[line];
    if (text == kSeparatorLine) {
        return;
    }
    int dashes = 0;
    bool onlyDashes = true;
    for (char c : text) {
        if (c == '-') {
            ++dashes;
        } else if (c != ' ') {
            onlyDashes = false;
        }
    }
    if ((onlyDashes && dashes >= 2) || StartsWith(text, kSeparatorLine)) {
        Diagnostic* d =
            checker.Add(checker.At(line, 0), Check::SeparatorLookAlike,
                        "'" + Excerpt(text) +
                            "' is not a separator: only a line of exactly '---' is; this is an "
                            "entry that types its text");
        checker.Hint(d, checker.At(line, 0), "did you mean '---'?");
    }
}

// --- keystroke scripts --------------------------------------------------------------------

// Token findings shown for one script; the rest are counted in one note, so that a line of
// a million "{x}" costs a few findings, not a million (each position costs a walk of its line).
const int kTokenFindingsPerScript = 10;

void CheckScript(Checker& checker, size_t line, const Text& script, size_t offset) {
    const std::vector<ScriptPiece> pieces = SplitKeyScript(script);
    int findings = 0;
    int leftOut = 0;
    size_t firstLeftOut = 0;
    for (const ScriptPiece& piece : pieces) {
        if (piece.kind == ScriptPieceKind::Character || piece.kind == ScriptPieceKind::Token) {
            continue;
        }
        if (findings == kTokenFindingsPerScript && !checker.options.all) {
            if (leftOut++ == 0) {
                firstLeftOut = piece.start;
            }
            continue;
        }
        ++findings;
        const EditorPosition where = checker.At(line, offset + piece.start);
        if (piece.kind == ScriptPieceKind::UnknownToken && piece.name.empty()) {
            checker.Add(where, Check::EmptyToken, "the empty token '{}' sends nothing");
        } else if (piece.kind == ScriptPieceKind::UnknownToken) {
            const bool swallows = piece.name.find('{') != Text::npos;
            Diagnostic* d = checker.Add(
                where, Check::UnknownToken,
                "unknown token '{" + Excerpt(piece.name) + "}': it sends nothing" +
                    (swallows ? Text(" (a token runs from a '{' to the next '}', so the "
                                     "'{'s inside are part of it)")
                              : Text()));
            const Text nearest = NearestKeyToken(piece.name);
            if (!nearest.empty()) {
                checker.Hint(d, where, "did you mean '{" + nearest + "}'?");
            }
        } else if (piece.kind == ScriptPieceKind::Unclosed) {
            checker.Add(where, Check::UnclosedBrace,
                        "'{' with no '}' after it: it and the rest of the line are typed as "
                        "they are");
        }
    }

    if (leftOut > 0) {
        checker.Add(checker.At(line, offset + firstLeftOut), Check::MoreTokenFindings,
                    std::to_string(leftOut) +
                        " more unknown or empty tokens in this script, from this one on, "
                        "are not shown");
    }

    // Which modifiers the translation leaves down at the end, from its own events.
    bool held[3] = {false, false, false};
    for (const KeyEvent& event : TranslateKeyScript(script, NoKeyLayout())) {
        if (event.KeyCode >= 0x10 && event.KeyCode <= 0x12) {
            held[event.KeyCode - 0x10] = event.Direction == KeyDirection::Press;
        }
    }
    for (uint8_t modifier = 0x10; modifier <= 0x12; ++modifier) {
        if (!held[modifier - 0x10]) {
            continue;
        }
        const ScriptPiece* press = nullptr;
        for (const ScriptPiece& piece : pieces) {
            if (piece.kind == ScriptPieceKind::Token &&
                ModifierOfToken(piece.name, KeyDirection::Press) == modifier) {
                press = &piece;
            }
        }
        const Text release = ReleaseTokenOf(modifier);
        const size_t at = press != nullptr ? press->start : 0;
        Diagnostic* d = checker.Add(
            checker.At(line, offset + at), Check::ModifierLeftDown,
            "'{" + (press != nullptr ? press->name : Text()) +
                "}' is still down at the end of the script: the program lets it up after "
                "typing, but a '{" +
                release + "}' is probably missing");
        checker.Hint(d, checker.At(line, offset + script.size()), "add '{" + release + "}' here");
    }
}

// --- launches -----------------------------------------------------------------------------

void CheckLaunch(Checker& checker, size_t line, const Text& text, size_t offset) {
    if (text.size() == 1) {
        checker.Add(checker.At(line, offset), Check::QuoteNotLast,
                    "a lone '\"': there is nothing to start");
        return;
    }
    const size_t last = LastCharStart(text);
    if (text[last] != '"') {
        Diagnostic* d =
            checker.Add(checker.At(line, offset + last), Check::QuoteNotLast,
                        "the launch does not end with '\"': its last character, '" +
                            CharAt(text, last) + "', is dropped as if it were the closing quote");
        const size_t inner = text.find('"', 1);
        if (inner != Text::npos) {
            Text fixed = text;
            fixed.erase(inner, 1);
            checker.Hint(d, checker.At(line, offset),
                         "did you mean '" + Excerpt(fixed + "\"") + "'?");
            return;  // the split below only repeats what the misplaced quote does
        } else {
            checker.Hint(d, checker.At(line, offset + text.size()), "add '\"' at the end");
        }
    }

    // The program and parameters exactly as the program splits them.
    const Text inner = TextMid(text, 2, static_cast<int>(last) - 1);
    const LaunchSplit split = SplitLaunchText(inner);
    const size_t innerOffset = offset + 1;
    const size_t dot = inner.find('.');
    const Text said = "the program is '" + Excerpt(split.program) + "' with parameters '" +
                      Excerpt(split.parameters) + "'";
    if (dot == Text::npos) {
        checker.Add(checker.At(line, innerOffset), Check::ExtensionLength,
                    "no '.' in the launch: it is cut after its third character; " + said);
        return;
    }
    const Text afterDot = inner.substr(dot + 1);
    const Text word = afterDot.substr(0, afterDot.find(' '));
    if (word.find('\\') != Text::npos || word.find('/') != Text::npos) {
        checker.Add(checker.At(line, innerOffset + dot), Check::DotInFolder,
                    "the first '.' is in a folder name: the program is cut three characters "
                    "after it; " +
                        said);
        return;
    }
    const Text extension = split.program.substr(std::min(dot + 1, split.program.size()));
    const bool shortExtension =
        extension.find(' ') != Text::npos || extension.find('"') != Text::npos;
    if (shortExtension || (!split.parameters.empty() && split.parameters[0] != ' ')) {
        checker.Add(checker.At(line, innerOffset + dot), Check::ExtensionLength,
                    "the extension is not three characters long: the program is cut three "
                    "characters after the '.'; " +
                        said);
        return;
    }
    const Text parameters = TextTrim(split.parameters);
    if (parameters.find(' ') != Text::npos && parameters.find('"') == Text::npos) {
        const size_t start =
            innerOffset + split.program.size() + split.parameters.find_first_not_of(' ');
        checker.Add(checker.At(line, start), Check::UnquotedParameters,
                    "the parameters '" + Excerpt(parameters) +
                        "' hold a space and are passed as they are: a program that wants "
                        "them as one must see them in quotes");
    }
}

// --- items --------------------------------------------------------------------------------

void CheckItem(Checker& checker, size_t line) {
    const Text& text = checker.source.lines[line];
    const MenuLineParts parts = ClassifyMenuLine(text);
    CheckLabel(checker, line, parts.text, 0, false);
    CheckSeparatorLookAlike(checker, line);

    const MenuAction action = DecideMenuAction(text, "");
    const size_t equals = text.find('=');
    const size_t actionOffset = equals == Text::npos ? 0 : equals + 1;
    const Text actionText = ActionOfLine(text);

    if (action.kind == MenuActionKind::Edit) {
        return;
    }
    if (AsciiLower(TextLeft(text, 8)) == kEditMark) {
        Diagnostic* d = checker.Add(
            checker.At(line, 0), Check::EditCase,
            "'" + TextLeft(text, 8) +
                "' is not the edit entry: the mark is 'pop-edit' in lower case, and this "
                "entry types its text");
        checker.Hint(d, checker.At(line, 0), "did you mean 'pop-edit'?");
    } else if (equals != Text::npos) {
        const size_t lead = actionText.find_first_not_of(' ');
        if (lead != Text::npos && AsciiLower(actionText.substr(lead, 8)) == kEditMark) {
            Diagnostic* d =
                checker.Add(checker.At(line, actionOffset + lead), Check::EditNotAtStart,
                            "'" + actionText.substr(lead, 8) +
                                "' after the '=' is typed as a word: only a line that begins with "
                                "'pop-edit' opens the menu file");
            checker.Hint(d, checker.At(line, 0),
                         "did you mean '" + Excerpt("pop-edit " + TextTrim(parts.text)) + "'?");
        }
    }

    if (action.kind == MenuActionKind::Launch) {
        CheckLaunch(checker, line, actionText, actionOffset);
        return;
    }
    const size_t lead = actionText.find_first_not_of(' ');
    if (lead != Text::npos && lead > 0 && actionText[lead] == '"') {
        Diagnostic* d = checker.Add(checker.At(line, actionOffset), Check::SpaceBeforeQuote,
                                    "a space between '=' and '\"': the text is typed, not started");
        checker.Hint(d, checker.At(line, actionOffset),
                     "did you mean '" +
                         Excerpt(text.substr(0, actionOffset) + actionText.substr(lead)) + "'?");
    }
    CheckScript(checker, line, action.script, actionOffset);
}

// --- the menu's shape ---------------------------------------------------------------------

Text TitleOf(const MenuSource& source, const MenuStructure& structure, int menu) {
    const int line = structure.menus[static_cast<size_t>(menu)].openLine;
    return Excerpt(ClassifyMenuLine(source.lines[static_cast<size_t>(line)]).text);
}

void CheckStructure(Checker& checker) {
    const MenuSource& source = checker.source;
    const MenuStructure structure = AnalyzeMenuStructure(source.lines);
    for (size_t i = 0; i < source.lines.size(); ++i) {
        const MenuLineParts parts = ClassifyMenuLine(source.lines[i]);
        switch (parts.kind) {
            case MenuLineKind::Separator:
                break;
            case MenuLineKind::Item:
                CheckItem(checker, i);
                break;
            case MenuLineKind::SubmenuOpen:
                CheckLabel(checker, i, parts.text, 1, true);
                if (structure.menuAfter[i] == structure.menuBefore[i]) {
                    checker.Add(checker.At(i, 0), Check::TooDeep,
                                "more than " + std::to_string(kSubmenuStackSize) +
                                    " submenus open at once: this line makes no submenu, its "
                                    "entries go into '" +
                                    TitleOf(source, structure, structure.menuBefore[i]) +
                                    "', and its '<' closes nothing");
                }
                break;
            case MenuLineKind::SubmenuClose:
                if (structure.menuBefore[i] == 0) {
                    checker.Add(checker.At(i, 0), Check::CloseNothingOpen,
                                "'<' with no submenu open: it does nothing");
                }
                if (source.lines[i].size() > 1) {
                    checker.Add(
                        checker.At(i, 1), Check::TextAfterClose,
                        "text after '<' is ignored: '" + Excerpt(source.lines[i].substr(1)) + "'");
                }
                break;
        }
    }
    for (size_t menu = 1; menu < structure.menus.size(); ++menu) {
        if (structure.menus[menu].entries == 0) {
            checker.Add(checker.At(static_cast<size_t>(structure.menus[menu].openLine), 0),
                        Check::EmptySubmenu,
                        "the submenu '" + TitleOf(source, structure, static_cast<int>(menu)) +
                            "' is empty: it shows with nothing to pick");
        }
    }
    if (!source.lines.empty()) {
        for (int menu = structure.menuAfter.back(); menu > 0;
             menu = structure.menus[static_cast<size_t>(menu)].parent) {
            const size_t open =
                static_cast<size_t>(structure.menus[static_cast<size_t>(menu)].openLine);
            Diagnostic* d = checker.Add(
                checker.At(open, 0), Check::SubmenuLeftOpen,
                "the submenu '" + TitleOf(source, structure, menu) +
                    "' is still open at the end of the file: every line after this one goes "
                    "into it");
            const size_t lastLine = source.lines.size() - 1;
            checker.Hint(d, checker.At(lastLine, source.lines[lastLine].size()),
                         "a '<' is missing, at the latest after the last line");
        }
    }

    // Access keys, menu by menu.
    std::map<int, std::map<Text, size_t>> keysOfMenu;  // menu -> key -> step
    for (size_t s = 0; s < structure.steps.size(); ++s) {
        const MenuStep& step = structure.steps[s];
        if (step.kind == MenuStepKind::Separator || structure.stepLine[s] < 0) {
            continue;
        }
        const size_t mark = AccessKeyMark(step.text);
        if (mark == Text::npos) {
            continue;
        }
        const size_t line = static_cast<size_t>(structure.stepLine[s]);
        const size_t offset = step.kind == MenuStepKind::Submenu ? 1 : 0;
        const Text key = CharAt(step.text, mark + 1);
        auto inserted = keysOfMenu[step.menu].emplace(TextLower(key), s);
        if (!inserted.second) {
            const size_t first = inserted.first->second;
            const MenuStep& firstStep = structure.steps[first];
            Diagnostic* d = checker.Add(
                checker.At(line, offset + mark), Check::AccessKeyTwice,
                "the access key '" + key +
                    "' is used twice in this menu: pressing it moves between the entries "
                    "instead of picking one");
            checker.Hint(d,
                         checker.At(static_cast<size_t>(structure.stepLine[first]),
                                    (firstStep.kind == MenuStepKind::Submenu ? 1 : 0) +
                                        AccessKeyMark(firstStep.text)),
                         "'" + Excerpt(firstStep.text) + "' has it already");
        }
    }
}

}  // namespace

std::vector<ScriptPiece> SplitKeyScript(const Text& script) {
    std::vector<ScriptPiece> pieces;
    size_t index = 0;
    while (index < script.size()) {
        ScriptPiece piece;
        piece.start = index;
        if (script[index] == '{') {
            const size_t close = script.find('}', index + 1);
            if (close == Text::npos) {
                piece.kind = ScriptPieceKind::Unclosed;
                piece.size = script.size() - index;
                pieces.push_back(piece);
                break;
            }
            piece.name = script.substr(index + 1, close - index - 1);
            piece.kind =
                IsKeyToken(piece.name) ? ScriptPieceKind::Token : ScriptPieceKind::UnknownToken;
            piece.size = close + 1 - index;
        } else {
            // A run of plain characters, up to the next '{'.
            const size_t brace = script.find('{', index);
            piece.size = (brace == Text::npos ? script.size() : brace) - index;
        }
        pieces.push_back(piece);
        index += piece.size;
    }
    return pieces;
}

Text NearestKeyToken(const Text& unknown) {
    const Text wanted = AsciiLower(TextTrim(unknown));
    if (wanted.empty()) {
        return "";
    }
    static const std::vector<Text> names = KeyTokenNames();
    for (const Text& name : names) {
        if (AsciiLower(name) == wanted) {
            return name;
        }
    }
    if (wanted.size() >= 2) {
        for (const Text& name : names) {
            if (StartsWith(AsciiLower(name), wanted)) {
                return name;
            }
        }
    }
    // The names within two edits, nearest first; among equals, those that begin with the
    // same letter; one must be left.
    int bestDistance = 3;
    std::vector<Text> nearest;
    for (const Text& name : names) {
        const int distance = EditDistance(AsciiLower(name), wanted);
        if (distance < bestDistance) {
            bestDistance = distance;
            nearest.clear();
        }
        if (distance == bestDistance) {
            nearest.push_back(name);
        }
    }
    if (nearest.size() > 1) {
        std::vector<Text> sameStart;
        for (const Text& name : nearest) {
            if (AsciiLower(name)[0] == wanted[0]) {
                sameStart.push_back(name);
            }
        }
        nearest = sameStart;
    }
    if (nearest.size() != 1 || static_cast<size_t>(bestDistance) * 2 > wanted.size()) {
        return "";
    }
    return nearest[0];
}

std::vector<Diagnostic> CheckMenuSource(const MenuSource& source, const CheckOptions& options) {
    Checker checker{source, options, {}};
    if (StartsWithUtf16Mark(source.bytes)) {
        checker.Add({1, 1}, Check::Utf16Mark,
                    "the file begins with a UTF-16 byte-order mark: the program reads its bytes "
                    "one by one and shows garbage; save it as UTF-8");
        return checker.found;
    }
    CheckEncoding(checker);
    CheckLineEnds(checker);
    CheckStructure(checker);
    checker.AddHeldNotes();
    SortDiagnostics(checker.found);
    return checker.found;
}
