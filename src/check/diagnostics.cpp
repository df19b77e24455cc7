/*
 * Turns findings into the text the checker prints, puts them in file order and derives the exit
 * status from their severities. Messages come from a small recursive expander: the chosen
 * alternative of a %select is expanded as a format of its own, while argument text is copied in as
 * it stands. Severity and code are looked up in the check table when a finding is rendered, not
 * stored in it. A missing argument or an unclosed %select leaves text out instead of failing. No
 * state is kept between calls.
 */
#include "check/diagnostics.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "text/utf8.h"

namespace {

const char kEllipsis[] = "\xE2\x80\xA6";  // …

// The alternatives of a %select, from just after its '{' at `index` of `format` to its
// closing '}', split at each '|' not written "%|"; `index` ends just after the '}'.
std::vector<std::string_view> SelectAlternatives(std::string_view format, size_t& index) {
    std::vector<std::string_view> alternatives;
    size_t start = index;
    while (index < format.size() && format[index] != '}') {
        if (format[index] == '%') {
            // Steps over the '%' and the character after it, so "%|" does not split and "%}" does
            // not close. The escapes stay in the piece for FormatPart to resolve.
            index += 2;
            continue;
        }
        if (format[index] == '|') {
            alternatives.push_back(format.substr(start, index - start));
            start = index + 1;
        }
        ++index;
    }
    // A '%' as the last character moves index one past the end; this brings it back before substr
    // uses it.
    index = std::min(index, format.size());
    // The last alternative has no '|' after it. From "a|b}0" come "a" and "b", with index left at
    // the '0'.
    alternatives.push_back(format.substr(start, index - start));
    if (index < format.size()) {
        ++index;
    }
    return alternatives;
}

// Argument `number`'s text as the number of an alternative, or -1 when it is not one.
int ChoiceOf(const std::vector<Text>& arguments, size_t number) {
    // At most four digits keep std::stoi within int; "12345", "-1" and "" all give -1.
    if (number >= arguments.size() || arguments[number].empty() || arguments[number].size() > 4 ||
        arguments[number].find_first_not_of("0123456789") != Text::npos) {
        return -1;
    }
    return std::stoi(arguments[number]);
}

Text FormatPart(std::string_view format, const std::vector<Text>& arguments) {
    Text out;
    size_t index = 0;
    while (index < format.size()) {
        const char c = format[index++];
        // A '%' at the very end has nothing to go with and is written as itself.
        if (c != '%' || index == format.size()) {
            out += c;
            continue;
        }
        const char after = format[index++];
        if (IsFormatDigit(after)) {
            const size_t number = static_cast<size_t>(after - '0');
            if (number < arguments.size()) {
                // Not expanded again, so a "%0" quoted from the user's file stays as typed.
                out += arguments[number];
            }
        } else if (format.substr(index - 1, 7) == "select{") {
            // index is just past the 's'; six more pass "elect{". In "%select{a|b}0" it goes from
            // 2 to 8, the 'a'.
            index += 6;
            const std::vector<std::string_view> alternatives = SelectAlternatives(format, index);
            int choice = -1;
            // The digit after the '}' names the argument that chooses; without one, choice stays
            // -1 and nothing is written.
            if (index < format.size() && IsFormatDigit(format[index])) {
                choice = ChoiceOf(arguments, static_cast<size_t>(format[index++] - '0'));
            }
            if (choice >= 0 && static_cast<size_t>(choice) < alternatives.size()) {
                // The recursion ends because an alternative is always shorter than the format
                // holding it.
                out += FormatPart(alternatives[static_cast<size_t>(choice)], arguments);
            }
        } else {
            // Resolves the escapes: "%%" gives "%", "%|" gives "|" and "%}" gives "}".
            out += after;
        }
    }
    return out;
}

const char* SeverityWord(Severity severity) {
    switch (severity) {
        case Severity::Note:
            return "note";
        case Severity::Warning:
            return "warning";
        case Severity::Error:
            return "error";
    }
    // Reached only by a value outside the enum.
    return "note";
}

Text Position(const Text& fileName, int line, int column) {
    if (line <= 0) {
        return fileName + ":";
    }
    return fileName + ":" + std::to_string(line) + ":" + std::to_string(column) + ":";
}

}  // namespace

Text FormatMessage(const char* format, const std::vector<Text>& arguments) {
    return FormatPart(format, arguments);
}

Text ArgumentText(const Excerpted& excerpted) {
    // From must not lie past the end of Whole; at the very end it gives an empty excerpt.
    return Excerpt(excerpted.From == 0 ? excerpted.Whole : excerpted.Whole.substr(excerpted.From));
}

Text FormatDiagnostic(const Text& fileName, const Diagnostic& diagnostic, bool withHints) {
    const CheckRow& row = RowOf(diagnostic.Check);
    Text out = Position(fileName, diagnostic.Line, diagnostic.Column) + " " +
               SeverityWord(row.Severity) + ": " + diagnostic.Message + " [" + row.Code + "]\n";
    if (withHints && !diagnostic.Hint.empty()) {
        // The hint is always a "note", whatever the finding's severity, and repeats its code so
        // the two lines can be matched.
        out += Position(fileName, diagnostic.HintLine, diagnostic.HintColumn) +
               " note: " + diagnostic.Hint + " [" + row.Code + "]\n";
    }
    return out;
}

void SortDiagnostics(std::vector<Diagnostic>& diagnostics) {
    std::stable_sort(diagnostics.begin(), diagnostics.end(),
                     [](const Diagnostic& a, const Diagnostic& b) {
                         if (a.Line != b.Line) {
                             return a.Line < b.Line;
                         }
                         return a.Column < b.Column;
                     });
}

int ExitStatusOf(const std::vector<Diagnostic>& diagnostics) {
    int status = 0;
    for (const Diagnostic& diagnostic : diagnostics) {
        const Severity severity = RowOf(diagnostic.Check).Severity;
        if (severity == Severity::Error) {
            status = 2;
        } else if (severity == Severity::Warning && status < 1) {
            // The status only rises: a warning after an error leaves it at 2.
            status = 1;
        }
    }
    return status;
}

Text Excerpt(const Text& text) {
    // The limit counts characters but the cut is a byte index, so a multi-byte character is never
    // split.
    const size_t cut = Utf8ByteIndexOfChar(text, kExcerptChars);
    return cut >= text.size() ? text : text.substr(0, cut) + kEllipsis;
}

Text ShownAsUtf8(const Text& bytes) {
    if (ScanUtf8(bytes).Valid) {
        return bytes;
    }
    Text shown;
    shown.reserve(bytes.size() + bytes.size() / 2);
    size_t index = 0;
    while (index < bytes.size()) {
        char32_t codePoint = 0;
        const int length = DecodeUtf8(bytes, index, codePoint);
        // The length tells a bad byte from a U+FFFD really present in the text, which takes three
        // bytes and is copied like any other character.
        if (codePoint == kReplacementCharacter && length == 1) {
            shown += EncodeUtf8(kReplacementCharacter);
        } else {
            shown.append(bytes, index, static_cast<size_t>(length));
        }
        index += static_cast<size_t>(length);
    }
    return shown;
}
