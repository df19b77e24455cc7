#include "check/menu_check.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <string>

#include "actions/menu_action.h"
#include "check/key_names.h"
#include "check/menu_structure.h"
#include "keys/key_script.h"
#include "keys/virtual_keys.h"
#include "menu/menu_file.h"
#include "menu/menu_label.h"
#include "menu/menu_shape.h"
#include "text/utf8.h"

namespace {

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

// The whole character that starts at byte `index` of `text`.
Text CharAt(const Text& text, size_t index) {
    char32_t ch = 0;
    return text.substr(index, static_cast<size_t>(DecodeUtf8(text, index, ch)));
}

// The modifiers a script can leave down, as the token layout names their keys.
const NamedKey kModifiers[] = {NamedKey::Shift, NamedKey::Ctrl, NamedKey::Alt};

// The modifier of kModifiers that `token` presses (or releases) alone, or -1.
int ModifierOfToken(int token, KeyDirection direction) {
    const std::vector<KeyEvent>& events = TokenEvents(token);
    if (events.size() != 1 || events[0].Direction != direction) {
        return -1;
    }
    for (int m = 0; m < 3; ++m) {
        if (events[0].KeyCode == VirtualKeyOfName(kModifiers[m])) {
            return m;
        }
    }
    return -1;
}

const std::vector<Text>& TokenNames() {
    static const std::vector<Text> names = KeyTokenNames();
    return names;
}

// The name of the token that releases modifier `m` alone.
Text ReleaseTokenOf(int m) {
    const std::vector<Text>& names = TokenNames();
    for (size_t token = 0; token < names.size(); ++token) {
        if (ModifierOfToken(static_cast<int>(token), KeyDirection::Release) == m) {
            return names[token];
        }
    }
    return "";
}

// After this many findings of one code in one file, the rest are counted in one note.
const int kFindingsPerCode = 20;

// A finding just reported, to give it its fix-it; false when the finding was counted but not
// kept.
template <Check check>
struct Reported {
    std::vector<Diagnostic>* Found = nullptr;
    size_t Index = 0;

    explicit operator bool() const { return Found != nullptr; }

    // The fix-it at `where`, made from the check's hint format and `arguments`.
    template <typename... Arguments>
    void Hint(EditorPosition where, Arguments... arguments) const {
        if (Found != nullptr) {
            AttachHint<check>((*Found)[Index], where.Line, where.Column, arguments...);
        }
    }
};

struct Checker {
    const MenuSource& Source;
    const CheckOptions& Options;
    std::vector<Diagnostic> Found;
    std::vector<int> Made = std::vector<int>(std::size(kChecks), 0);  // by check
    std::vector<EditorPosition> LastHeld = std::vector<EditorPosition>(std::size(kChecks));

    EditorPosition At(size_t line, size_t index) const {
        return PositionInLine(Source, line, index);
    }

    // The finding of `check` at `where` with the arguments of its message, kept or only
    // counted: the first kFindingsPerCode of a code are kept (all with --all), so memory stays
    // bounded by the file whatever it holds, and a message is made only for a finding kept.
    // The findings of one code are reported in file order, so that those kept are the first
    // in the file and the note stands at the last one held back.
    template <Check check, typename... Arguments>
    Reported<check> Report(EditorPosition where, Arguments... arguments) {
        const size_t row = static_cast<size_t>(check);
        if (++Made[row] > kFindingsPerCode && !Options.All) {
            LastHeld[row] = where;
            return {};
        }
        Found.push_back(Diagnose<check>(where.Line, where.Column, arguments...));
        return {&Found, Found.size() - 1};
    }

    // One note for each code that had findings held back, at the last of them. The notes are
    // never held back themselves: there is one per code at most.
    void AddHeldNotes() {
        for (const CheckRow& row : kChecks) {
            const int held = Made[static_cast<size_t>(row.Check)] - kFindingsPerCode;
            if (held <= 0 || Options.All) {
                continue;
            }
            const EditorPosition where = LastHeld[static_cast<size_t>(row.Check)];
            Found.push_back(
                Diagnose<Check::MoreFindings>(where.Line, where.Column, held, row.Code));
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

// Where byte `index` of a line the reader split is, given where the line starts.
EditorPosition InReadLine(const MenuSource& source, EditorPosition start, const Text& bytes,
                          size_t index) {
    start.Column += ShownCharCount(source, TextLeft(bytes, static_cast<int>(index)));
    return start;
}

// The encoding note (QP100) at the byte that decided it, and the first byte that is not UTF-8
// in a file that begins with UTF-8's mark (QP105).
void CheckEncoding(Checker& checker) {
    const MenuSource& source = checker.Source;
    if (source.Encoding == MenuEncoding::Utf8WithMark) {
        checker.Report<Check::Encoding>({1, 1}, source.Encoding, "");
    } else if (FirstNonAscii(source.Bytes) == Text::npos) {
        return;  // ASCII reads the same in every encoding
    }
    bool done = false;
    ForEachReadLine(source, [&](size_t readIndex, EditorPosition start) {
        if (done) {
            return;
        }
        const Text bytes = ReadLineBytes(source, readIndex);
        const size_t at =
            source.Encoding == MenuEncoding::Utf8 ? FirstNonAscii(bytes) : FirstInvalidUtf8(bytes);
        if (at == Text::npos) {
            return;
        }
        done = true;
        const EditorPosition where = InReadLine(source, start, bytes, at);
        if (source.Encoding == MenuEncoding::Utf8WithMark) {
            // The mark decides, whatever follows: a byte that is not UTF-8 shows as U+FFFD.
            checker.Report<Check::NotUtf8AfterMark>(where);
        } else if (source.Encoding == MenuEncoding::Utf8) {
            checker.Report<Check::Encoding>(where, source.Encoding, "");
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "%02X",
                          static_cast<unsigned>(static_cast<unsigned char>(bytes[at])));
            checker.Report<Check::Encoding>(where, source.Encoding, hex);
        }
    });
}

void CheckLineEnds(Checker& checker) {
    const MenuSource& source = checker.Source;
    int lastNulLine = 0;
    ForEachReadLine(source, [&](size_t readIndex, EditorPosition start) {
        const LineTerminator end = source.LinesRead[readIndex].End;
        const bool nul = end == LineTerminator::Nul && start.Line != lastNulLine;
        if (!nul && end != LineTerminator::LoneCr) {
            return;
        }
        const EditorPosition at = source.LinesRead[readIndex].Length == 0
                                      ? start
                                      : InReadLine(source, start, ReadLineBytes(source, readIndex),
                                                   source.LinesRead[readIndex].Length);
        if (nul) {
            lastNulLine = start.Line;
            checker.Report<Check::NulByte>(at);
        } else {
            checker.Report<Check::LoneCr>(at);
        }
    });
}

// --- labels -------------------------------------------------------------------------------

void CheckLabel(Checker& checker, size_t line, const Text& label, size_t offset, bool isTitle) {
    if (label.empty()) {
        checker.Report<Check::EmptyLabel>(checker.At(line, offset), isTitle);
        return;
    }
    const size_t tab = label.find('\t');
    if (tab != Text::npos) {
        checker.Report<Check::TabInLabel>(checker.At(line, offset + tab));
    }
    if (label.back() == '&' && ParseMenuLabel(label).EndsInLoneMark) {
        const EditorPosition at = checker.At(line, offset + label.size() - 1);
        checker.Report<Check::LoneAmpersand>(at).Hint(at);
    }
    // GTK marks access keys with '_', so the Linux menu shows the underscore and gives the
    // entry no access key (menu/menu_label.h).
    if (checker.Options.Launches == LaunchRules::Linux && label.find("&_") != Text::npos) {
        const LabelParts parts = ParseMenuLabel(label);
        if (AccessKeyIsUnderscore(parts)) {
            const EditorPosition at = checker.At(line, offset + parts.AccessKeyInLabel - 1);
            checker.Report<Check::UnderscoreAccessKey>(at);
        }
    }
}

void CheckSeparatorLookAlike(Checker& checker, size_t line) {
    const Text& text = checker.Source.Lines[line];
    if (text[0] != kSeparatorLine[0]) {
        return;  // a kept line starts with what it shows: neither kind of look-alike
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
        const EditorPosition at = checker.At(line, 0);
        checker.Report<Check::SeparatorLookAlike>(at, Excerpted{text}, kSeparatorLine)
            .Hint(at, kSeparatorLine);
    }
}

// --- keystroke scripts --------------------------------------------------------------------

// Unknown and empty tokens shown for one script; the rest are counted in one note (QP200).
const int kTokenFindingsPerScript = 10;

// The pieces of the script, as the translation reads them; `offset` is the script's byte
// index in the line. Positions come from the pieces' own columns, so a line of a million
// tokens costs one pass.
void CheckScript(Checker& checker, size_t line, const Text& script, size_t offset) {
    const Text& text = checker.Source.Lines[line];
    const size_t scriptColumn =
        static_cast<size_t>(Utf8CharCount(TextLeft(text, static_cast<int>(offset))));
    auto at = [&](size_t column) {
        return PositionAtColumn(checker.Source, line, scriptColumn + column);
    };

    int findings = 0;
    int leftOut = 0;
    size_t firstLeftOut = 0;
    int lastPress[3] = {-1, -1, -1};  // the last token piece that pressed each modifier
    size_t lastPressColumn[3] = {0, 0, 0};
    KeyScriptScan scan;
    KeyScriptPiece piece;
    while (NextKeyScriptPiece(script, scan, piece)) {
        if (piece.Kind == KeyScriptPieceKind::Token) {
            const int m = ModifierOfToken(piece.Token, KeyDirection::Press);
            if (m >= 0) {
                lastPress[m] = piece.Token;
                lastPressColumn[m] = piece.Column;
            }
            continue;
        }
        if (piece.Kind == KeyScriptPieceKind::Characters) {
            continue;
        }
        if (piece.Kind == KeyScriptPieceKind::Unclosed) {
            // Not a token: shown whatever tokens came before it, and not counted with them.
            checker.Report<Check::UnclosedBrace>(at(piece.Column));
            continue;
        }
        if (findings == kTokenFindingsPerScript && !checker.Options.All) {
            if (leftOut++ == 0) {
                firstLeftOut = piece.Column;
            }
            continue;
        }
        ++findings;
        const EditorPosition where = at(piece.Column);
        const Text name = script.substr(piece.Start + 1, piece.Size - 2);
        if (name.empty()) {
            checker.Report<Check::EmptyToken>(where);
            continue;
        }
        const bool swallows = name.find('{') != Text::npos;
        const auto d = checker.Report<Check::UnknownToken>(where, Excerpted{name}, swallows);
        if (d) {
            const Text nearest = NearestKeyToken(name);
            if (!nearest.empty()) {
                d.Hint(where, nearest);
            }
        }
    }
    if (leftOut > 0) {
        checker.Report<Check::MoreTokenFindings>(at(firstLeftOut), leftOut);
    }

    // Which modifiers the translation leaves down at the end, from its own events; only a
    // token can press one.
    if (lastPress[0] < 0 && lastPress[1] < 0 && lastPress[2] < 0) {
        return;
    }
    bool held[3] = {false, false, false};
    for (const KeyEvent& event : TranslateKeyScript(script, TokenLayout())) {
        for (int m = 0; m < 3; ++m) {
            if (event.Character == 0 && event.KeyCode == VirtualKeyOfName(kModifiers[m])) {
                held[m] = event.Direction == KeyDirection::Press;
            }
        }
    }
    const std::vector<Text>& names = TokenNames();
    // In the order of the line, as every code's findings are made (Checker::Report).
    int order[3] = {0, 1, 2};
    std::stable_sort(std::begin(order), std::end(order),
                     [&](int a, int b) { return lastPressColumn[a] < lastPressColumn[b]; });
    for (const int m : order) {
        if (!held[m]) {
            continue;
        }
        const Text release = ReleaseTokenOf(m);
        const Text press = lastPress[m] >= 0 ? names[static_cast<size_t>(lastPress[m])] : Text();
        checker.Report<Check::ModifierLeftDown>(at(lastPressColumn[m]), press, release)
            .Hint(checker.At(line, offset + script.size()), release);
    }
}

// --- launches -----------------------------------------------------------------------------

// A launch as DecideMenuAction reads it: the text it starts and, by the Windows rule, how it
// cuts that text. Both editions drop the last character as the closing quote.
void CheckLaunch(Checker& checker, size_t line, const MenuAction& action) {
    const bool words = checker.Options.Launches == LaunchRules::Linux;
    const Text& text = checker.Source.Lines[line];
    const size_t offset = action.ActionStart;
    const Text actionText = text.substr(offset);
    if (actionText == "\"") {
        checker.Report<Check::QuoteNotLast>(checker.At(line, offset), /*lone=*/true, "");
        return;
    }
    // What the program drops: everything after the opening quote and the launch text.
    const size_t dropped = 1 + action.LaunchText.size();
    if (actionText.substr(dropped) != "\"") {
        const auto d =
            checker.Report<Check::QuoteNotLast>(checker.At(line, offset + dropped),
                                                /*lone=*/false, CharAt(actionText, dropped));
        // By the Windows rule a quote inside ends the path; by the Linux rule it groups words.
        const size_t inner = words ? Text::npos : actionText.find('"', 1);
        if (inner != Text::npos) {
            Text fixed = actionText;
            fixed.erase(inner, 1);
            d.Hint(checker.At(line, offset), /*moved=*/true, Excerpt(fixed + "\""));
            return;  // the cut below only repeats what the misplaced quote does
        }
        d.Hint(checker.At(line, offset + actionText.size()), /*moved=*/false, "");
    }
    if (words) {
        return;  // the words are the program and its arguments as written: nothing is cut
    }

    // The program and parameters exactly as the program cuts them.
    const Text& inner = action.LaunchText;
    const LaunchSplit& split = action.Split;
    const size_t innerOffset = offset + 1;
    const size_t dot = inner.find('.');
    const Excerpted program{split.Program};
    const Excerpted parameters{split.Parameters};
    if (dot == Text::npos) {
        checker.Report<Check::ExtensionLength>(checker.At(line, innerOffset), /*noDot=*/true,
                                               program, parameters);
        return;
    }
    const Text afterDot = inner.substr(dot + 1);
    const Text word = afterDot.substr(0, afterDot.find(' '));
    if (word.find('\\') != Text::npos || word.find('/') != Text::npos) {
        checker.Report<Check::DotInFolder>(checker.At(line, innerOffset + dot), program,
                                           parameters);
        return;
    }
    const Text extension = split.Program.substr(std::min(dot + 1, split.Program.size()));
    const bool shortExtension =
        extension.find(' ') != Text::npos || extension.find('"') != Text::npos;
    if (shortExtension || (!split.Parameters.empty() && split.Parameters[0] != ' ')) {
        checker.Report<Check::ExtensionLength>(checker.At(line, innerOffset + dot),
                                               /*noDot=*/false, program, parameters);
        return;
    }
    const Text trimmed = TextTrim(split.Parameters);
    if (trimmed.find(' ') != Text::npos && trimmed.find('"') == Text::npos) {
        const size_t start =
            innerOffset + split.Program.size() + split.Parameters.find_first_not_of(' ');
        checker.Report<Check::UnquotedParameters>(checker.At(line, start), Excerpted{trimmed});
    }
}

// --- items --------------------------------------------------------------------------------

void CheckItem(Checker& checker, size_t line, const MenuLineParts& parts) {
    const Text& text = checker.Source.Lines[line];
    CheckLabel(checker, line, parts.Text, 0, false);
    CheckSeparatorLookAlike(checker, line);

    const MenuAction action = DecideMenuAction(text, "");
    if (action.Kind == MenuActionKind::Edit) {
        return;
    }
    const size_t kEditMarkSize = std::strlen(kEditMark);
    const int markSize = static_cast<int>(kEditMarkSize);
    const Text actionText = text.substr(action.ActionStart);
    if (text.size() >= kEditMarkSize && TextLower(TextLeft(text, markSize)) == kEditMark) {
        const EditorPosition at = checker.At(line, 0);
        checker.Report<Check::EditCase>(at, TextLeft(text, markSize), kEditMark)
            .Hint(at, kEditMark);
    } else if (action.ActionStart > 0) {
        const size_t lead = actionText.find_first_not_of(' ');
        if (lead != Text::npos && actionText.size() - lead >= kEditMarkSize &&
            TextLower(actionText.substr(lead, kEditMarkSize)) == kEditMark) {
            checker
                .Report<Check::EditNotAtStart>(checker.At(line, action.ActionStart + lead),
                                               actionText.substr(lead, kEditMarkSize), kEditMark)
                .Hint(checker.At(line, 0), Excerpt(kEditMark + (" " + TextTrim(parts.Text))));
        }
    }

    if (action.Kind == MenuActionKind::Launch) {
        CheckLaunch(checker, line, action);
        return;
    }
    const size_t lead = actionText.find_first_not_of(' ');
    if (lead != Text::npos && lead > 0 && actionText[lead] == '"') {
        const EditorPosition at = checker.At(line, action.ActionStart);
        checker.Report<Check::SpaceBeforeQuote>(at).Hint(
            at, Excerpt(text.substr(0, action.ActionStart) + actionText.substr(lead)));
    }
    CheckScript(checker, line, action.Script, action.ActionStart);
}

// --- the menu's shape ---------------------------------------------------------------------

// The title of submenu `menu`, as a message quotes it.
Excerpted TitleOf(const MenuStructure& structure, int menu) {
    const int step = structure.Menus[static_cast<size_t>(menu)].Step;
    return {structure.Steps[static_cast<size_t>(step)].Text};
}

// The column offset of a step's label in its line: a submenu's title follows its '>'.
size_t LabelOffset(const MenuStep& step) {
    return step.Kind == MenuStepKind::Submenu ? 1 : 0;
}

void CheckStructure(Checker& checker) {
    const MenuSource& source = checker.Source;
    const MenuStructure structure = AnalyzeMenuStructure(source.Lines);
    for (size_t i = 0; i < source.Lines.size(); ++i) {
        const MenuLineParts parts = ClassifyMenuLine(source.Lines[i]);
        switch (parts.Kind) {
            case MenuLineKind::Separator:
                break;
            case MenuLineKind::Item:
                CheckItem(checker, i, parts);
                break;
            case MenuLineKind::SubmenuOpen:
                CheckLabel(checker, i, parts.Text, 1, true);
                if (structure.MenuAfter[i] == structure.MenuBefore(i)) {
                    checker.Report<Check::TooDeep>(checker.At(i, 0), kSubmenuStackSize,
                                                   TitleOf(structure, structure.MenuBefore(i)));
                }
                break;
            case MenuLineKind::SubmenuClose:
                if (structure.MenuBefore(i) == 0) {
                    checker.Report<Check::CloseNothingOpen>(checker.At(i, 0));
                }
                if (source.Lines[i].size() > 1) {
                    checker.Report<Check::TextAfterClose>(checker.At(i, 1),
                                                          Excerpted{source.Lines[i], 1});
                }
                break;
        }
    }
    for (size_t menu = 1; menu < structure.Menus.size(); ++menu) {
        if (structure.Menus[menu].Entries == 0) {
            checker.Report<Check::EmptySubmenu>(
                checker.At(static_cast<size_t>(structure.Menus[menu].OpenLine), 0),
                TitleOf(structure, static_cast<int>(menu)));
        }
    }
    if (!source.Lines.empty()) {
        // Innermost last, so that they come out in file order.
        std::vector<int> open;
        for (int menu = structure.MenuAfter.back(); menu > 0;
             menu = structure.Menus[static_cast<size_t>(menu)].Parent) {
            open.insert(open.begin(), menu);
        }
        const size_t lastLine = source.Lines.size() - 1;
        for (const int menu : open) {
            const size_t openLine =
                static_cast<size_t>(structure.Menus[static_cast<size_t>(menu)].OpenLine);
            checker
                .Report<Check::SubmenuLeftOpen>(checker.At(openLine, 0), TitleOf(structure, menu))
                .Hint(checker.At(lastLine, source.Lines[lastLine].size()));
        }
    }

    // Access keys, menu by menu: a capital and its small letter are one key, as the system's
    // lowering pairs them.
    struct FirstKey {
        size_t Step;
        EditorPosition At;  // where its key is marked
    };
    std::map<int, std::map<Text, FirstKey>> keysOfMenu;  // menu -> lowered key -> first one
    for (size_t s = 0; s < structure.Steps.size(); ++s) {
        const MenuStep& step = structure.Steps[s];
        if (step.Kind == MenuStepKind::Separator) {
            continue;
        }
        const LabelParts label = ParseMenuLabel(step.Text);
        // Under the Linux rules an underscore is no access key at all (QP510).
        const bool noKeyOnLinux =
            checker.Options.Launches == LaunchRules::Linux && AccessKeyIsUnderscore(label);
        if (label.AccessKeySize == 0 || noKeyOnLinux) {
            continue;
        }
        const Text key = label.Shown.substr(label.AccessKey, label.AccessKeySize);
        const EditorPosition at = checker.At(static_cast<size_t>(step.Line - 1),
                                             LabelOffset(step) + label.AccessKeyInLabel - 1);
        auto inserted = keysOfMenu[step.Menu].emplace(TextLower(key), FirstKey{s, at});
        if (inserted.second) {
            continue;
        }
        const FirstKey& first = inserted.first->second;
        checker.Report<Check::AccessKeyTwice>(at, key).Hint(
            first.At, Excerpted{structure.Steps[first.Step].Text});
    }
}

}  // namespace

Text NearestKeyToken(const Text& unknown) {
    const Text wanted = TextLower(TextTrim(unknown));
    if (wanted.empty()) {
        return "";
    }
    const std::vector<Text>& names = TokenNames();
    for (const Text& name : names) {
        if (TextLower(name) == wanted) {
            return name;
        }
    }
    if (wanted.size() >= 2) {
        for (const Text& name : names) {
            if (StartsWith(TextLower(name), wanted)) {
                return name;
            }
        }
    }
    // The names within two edits, nearest first; among equals, those that begin with the
    // same letter; one must be left.
    int bestDistance = 3;
    std::vector<Text> nearest;
    for (const Text& name : names) {
        const int distance = EditDistance(TextLower(name), wanted);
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
            if (TextLower(name)[0] == wanted[0]) {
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
    if (!source.Read) {
        checker.Report<Check::FileTooLarge>({0, 0}, kMenuFileSizeLimit >> 20);
        return checker.Found;
    }
    if (StartsWithUtf16Mark(source.Bytes)) {
        checker.Report<Check::Utf16Mark>({1, 1});
        return checker.Found;
    }
    CheckEncoding(checker);
    CheckLineEnds(checker);
    CheckStructure(checker);
    checker.AddHeldNotes();
    SortDiagnostics(checker.Found);
    return checker.Found;
}
