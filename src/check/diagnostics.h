// Diagnostics as data: where, which check, what it says; rendered in one place. Every check
// is one row of one table (its code, severity and title), and docs/checks.md has one entry
// for each row.
#pragma once

#include <cstddef>
#include <vector>

#include "text/text.h"

enum class Severity { Note, Warning, Error };

// One value per row of the table, in the table's order.
enum class Check {
    FileUnreadable,
    NoEntryOnLine,
    FileTooLarge,
    MoreFindings,
    Encoding,
    Utf16Mark,
    NulByte,
    LoneCr,
    TabInLabel,
    NotUtf8AfterMark,
    MoreTokenFindings,
    UnknownToken,
    EmptyToken,
    UnclosedBrace,
    ModifierLeftDown,
    QuoteNotLast,
    DotInFolder,
    ExtensionLength,
    SpaceBeforeQuote,
    UnquotedParameters,
    EditNotAtStart,
    EditCase,
    CloseNothingOpen,
    TextAfterClose,
    SubmenuLeftOpen,
    TooDeep,
    EmptySubmenu,
    EmptyLabel,
    SeparatorLookAlike,
    AccessKeyTwice,
    LoneAmpersand,
};

struct CheckRow {
    ::Check Check;
    const char* Code;  // "QP201": stays the same from one version to the next
    ::Severity Severity;
    const char* Title;  // docs/checks.md's heading for the code, Markdown and all
};

// The table, in code order: one row for each Check.
const std::vector<CheckRow>& CheckTable();

// The row of `check`.  Check::UnknownToken -> {"QP201", Warning, "unknown token"}
const CheckRow& RowOf(Check check);

// One finding. Line and column are 1-based in the file as an editor shows it, the column
// counted in characters; line 0 means the whole file (no position is printed).
struct Diagnostic {
    int Line = 0;
    int Column = 0;
    ::Check Check = ::Check::FileUnreadable;
    Text Message;
    // A fix-it: a note printed right after the finding, at its own position.
    Text Hint;
    int HintLine = 0;
    int HintColumn = 0;
};

// "unknown_token.pop", {3, 9, UnknownToken, "unknown token '{Enter}'", "did you mean
// '{ENTER}'?", 3, 9} ->
//   "unknown_token.pop:3:9: warning: unknown token '{Enter}' [QP201]\n"
//   "unknown_token.pop:3:9: note: did you mean '{ENTER}'? [QP201]\n"
// Without the hint lines when `withHints` is false.
Text FormatDiagnostic(const Text& fileName, const Diagnostic& diagnostic, bool withHints);

// Diagnostics in file order: by line, then column; findings at the same place keep the
// order they were made in.
void SortDiagnostics(std::vector<Diagnostic>& diagnostics);

// The exit status the findings call for: 0 for notes only (or nothing), 1 for a warning,
// 2 for an error.
int ExitStatusOf(const std::vector<Diagnostic>& diagnostics);

// Text from the file as a message quotes it: at most kExcerptChars characters, then "…",
// so that a finding stays short whatever the line holds.
// "Greeting" -> "Greeting"; 50 times "a" -> 40 times "a" + "…"
constexpr int kExcerptChars = 40;
Text Excerpt(const Text& text);

// The bytes as valid UTF-8: each byte that starts no valid sequence becomes U+FFFD, as the
// program types and shows it (DecodeUtf8). What popcheck prints always goes through here.
// "a\xFF" "b" -> "a\xEF\xBF\xBD" "b"; valid text stays as it is
Text ShownAsUtf8(const Text& bytes);
