// Diagnostics as data: where, which check, what it says; rendered in one place. Every check
// is one record of check/diagnostics.def (its code, severity, title and the formats of its
// message and fix-it): the enum and the table below are made from that list, and
// docs/checks.md has one entry for each record.
#pragma once

#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

#include "text/text.h"

enum class Severity { Note, Warning, Error };

enum class Check {
#define QP_CHECK(name, code, severity, title, message, hint) name,
#include "check/diagnostics.def"
#undef QP_CHECK
};

struct CheckRow {
    ::Check Check;
    const char* Code;  // "QP201": stays the same from one version to the next
    ::Severity Severity;
    const char* Title;    // docs/checks.md's heading for the code, Markdown and all
    const char* Message;  // the format of the finding's text (see diagnostics.def)
    const char* Hint;     // the format of its fix-it, "" for none
};

// The table, in code order: the row of each Check at its own value.
inline constexpr CheckRow kChecks[] = {
#define QP_CHECK(name, code, severity, title, message, hint) \
    {Check::name, code, Severity::severity, title, message, hint},
#include "check/diagnostics.def"
#undef QP_CHECK
};

// The row of `check`.  Check::UnknownToken -> {UnknownToken, "QP201", Warning, "unknown token",
// "unknown token '{%0}': it sends nothing%select{...}1", "did you mean '{%0}'?"}
constexpr const CheckRow& RowOf(Check check) {
    return kChecks[static_cast<size_t>(check)];
}

constexpr bool IsFormatDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether `at` begins with "select{", as a %select does after its '%'.
constexpr bool StartsSelect(const char* at) {
    const char* select = "select{";
    for (size_t i = 0; select[i] != '\0'; ++i) {
        if (at[i] != select[i]) {
            return false;
        }
    }
    return true;
}

// The number of arguments a format takes: one more than the highest N of its %N and
// %select{...}N.  "'%0' is not '%1'" -> 2; "%select{a|b}0" -> 1; "%select{a|'%1'}0" -> 2;
// "100%%" -> 0
constexpr int ArgumentCountOf(const char* format) {
    int count = 0;
    bool inSelect = false;
    for (size_t i = 0; format[i] != '\0'; ++i) {
        int index = -1;
        if (format[i] == '%' && format[i + 1] != '\0') {
            ++i;  // the character after a '%' goes with it
            if (IsFormatDigit(format[i])) {
                index = format[i] - '0';
            } else if (!inSelect && StartsSelect(format + i)) {
                inSelect = true;
                i += 6;  // to the '{'
            }
        } else if (inSelect && format[i] == '}') {
            inSelect = false;
            if (IsFormatDigit(format[i + 1])) {
                index = format[++i] - '0';
            }
        }
        count = index + 1 > count ? index + 1 : count;
    }
    return count;
}

// `format` with `arguments` in its place (the formats of diagnostics.def); an argument that
// is not given, or an alternative of %select that is not there, comes out as "".
//   ("unknown token '{%0}'", {"Enter"}) -> "unknown token '{Enter}'"
//   ("the %select{label|title}0 is empty", {"1"}) -> "the title is empty"
//   ("%select{a%|b|c%}d}0, 100%%", {"0"}) -> "a|b, 100%"
Text FormatMessage(const char* format, const std::vector<Text>& arguments);

// Text from the file that a message quotes: its Excerpt, from byte `From` on, made only when
// the message is, so that a finding that is counted but not shown copies nothing.
struct Excerpted {
    const Text& Whole;
    size_t From = 0;
};

// An argument of a format as text: text as it is, a number (a bool, an enum) in decimal,
// Excerpted text cut short.  true -> "1"; MenuEncoding::Utf8 -> "1"; 64 -> "64"
inline Text ArgumentText(const Text& text) {
    return text;
}
inline Text ArgumentText(const char* text) {
    return text;
}
Text ArgumentText(const Excerpted& excerpted);
template <typename Number,
          typename = std::enable_if_t<std::is_arithmetic_v<Number> || std::is_enum_v<Number>>>
Text ArgumentText(Number number) {
    return std::to_string(static_cast<long long>(number));
}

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

// The finding of `check` at `line`, `column`, its message made from the check's format and
// `arguments`; the compiler holds the call to the number of arguments the format takes.
// The arguments are taken by value, so that an array of unknown size (kEditMark) passes as
// its pointer.
//   Diagnose<Check::UnknownToken>(3, 9, "Enter", false) ->
//     {3, 9, UnknownToken, "unknown token '{Enter}': it sends nothing"}
template <Check check, typename... Arguments>
Diagnostic Diagnose(int line, int column, Arguments... arguments) {
    static_assert(ArgumentCountOf(RowOf(check).Message) == sizeof...(Arguments),
                  "the arguments that the check's message takes");
    Diagnostic diagnostic;
    diagnostic.Line = line;
    diagnostic.Column = column;
    diagnostic.Check = check;
    diagnostic.Message = FormatMessage(RowOf(check).Message, {ArgumentText(arguments)...});
    return diagnostic;
}

// Gives a finding of `check` its fix-it at `line`, `column`, made from the check's hint
// format and `arguments` in the same way.
template <Check check, typename... Arguments>
void AttachHint(Diagnostic& diagnostic, int line, int column, Arguments... arguments) {
    static_assert(ArgumentCountOf(RowOf(check).Hint) == sizeof...(Arguments),
                  "the arguments that the check's fix-it takes");
    diagnostic.Hint = FormatMessage(RowOf(check).Hint, {ArgumentText(arguments)...});
    diagnostic.HintLine = line;
    diagnostic.HintColumn = column;
}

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
