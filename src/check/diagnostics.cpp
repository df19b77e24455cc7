#include "check/diagnostics.h"

#include <algorithm>
#include <string>

#include "text/utf8.h"

namespace {

const char kEllipsis[] = "\xE2\x80\xA6";  // …

const std::vector<CheckRow> kCheckTable = {
    {Check::FileUnreadable, "QP001", Severity::Error, "the file cannot be read"},
    {Check::NoEntryOnLine, "QP002", Severity::Error, "no entry on that line (`--keys FILE:LINE`)"},
    {Check::FileTooLarge, "QP003", Severity::Error, "a file larger than 16 MiB"},
    {Check::MoreFindings, "QP004", Severity::Note, "more findings of one code than are shown"},
    {Check::Encoding, "QP100", Severity::Note, "the encoding the file is read in"},
    {Check::Utf16Mark, "QP101", Severity::Error, "a UTF-16 byte-order mark"},
    {Check::NulByte, "QP102", Severity::Warning, "a NUL byte"},
    {Check::LoneCr, "QP103", Severity::Warning, "a lone CR"},
    {Check::TabInLabel, "QP104", Severity::Warning, "a tab in a label"},
    {Check::NotUtf8AfterMark, "QP105", Severity::Warning, "not UTF-8 after UTF-8's mark"},
    {Check::MoreTokenFindings, "QP200", Severity::Note, "more token findings in the script"},
    {Check::UnknownToken, "QP201", Severity::Warning, "unknown token"},
    {Check::EmptyToken, "QP202", Severity::Warning, "the empty token `{}`"},
    {Check::UnclosedBrace, "QP203", Severity::Warning, "`{` with no `}` after it"},
    {Check::ModifierLeftDown, "QP204", Severity::Warning,
     "a modifier still down at the end of the script"},
    {Check::QuoteNotLast, "QP301", Severity::Warning, "the closing `\"` is not the last character"},
    {Check::DotInFolder, "QP302", Severity::Warning, "a `.` in a folder name"},
    {Check::ExtensionLength, "QP303", Severity::Warning,
     "an extension that is not three characters long, or no `.`"},
    {Check::SpaceBeforeQuote, "QP304", Severity::Warning, "a space between `=` and `\"`"},
    {Check::UnquotedParameters, "QP305", Severity::Note, "parameters with spaces, not quoted"},
    {Check::EditNotAtStart, "QP401", Severity::Warning, "`pop-edit` not at the start of the line"},
    {Check::EditCase, "QP402", Severity::Warning, "`pop-edit` in another case"},
    {Check::CloseNothingOpen, "QP501", Severity::Warning, "`<` with nothing open"},
    {Check::TextAfterClose, "QP502", Severity::Warning, "text after `<`"},
    {Check::SubmenuLeftOpen, "QP503", Severity::Warning,
     "a submenu still open at the end of the file"},
    {Check::TooDeep, "QP504", Severity::Warning, "more than 64 submenus open at once"},
    {Check::EmptySubmenu, "QP505", Severity::Warning, "an empty submenu"},
    {Check::EmptyLabel, "QP506", Severity::Warning, "an empty label or title"},
    {Check::SeparatorLookAlike, "QP507", Severity::Warning, "looks like a separator, is not one"},
    {Check::AccessKeyTwice, "QP508", Severity::Warning, "the same access key twice in one menu"},
    {Check::LoneAmpersand, "QP509", Severity::Warning, "a label ending in a lone `&`"},
};

const char* SeverityWord(Severity severity) {
    switch (severity) {
        case Severity::Note:
            return "note";
        case Severity::Warning:
            return "warning";
        case Severity::Error:
            return "error";
    }
    return "note";
}

Text Position(const Text& fileName, int line, int column) {
    if (line <= 0) {
        return fileName + ":";
    }
    return fileName + ":" + std::to_string(line) + ":" + std::to_string(column) + ":";
}

}  // namespace

const std::vector<CheckRow>& CheckTable() {
    return kCheckTable;
}

const CheckRow& RowOf(Check check) {
    return kCheckTable[static_cast<size_t>(check)];
}

Text FormatDiagnostic(const Text& fileName, const Diagnostic& diagnostic, bool withHints) {
    const CheckRow& row = RowOf(diagnostic.Check);
    Text out = Position(fileName, diagnostic.Line, diagnostic.Column) + " " +
               SeverityWord(row.Severity) + ": " + diagnostic.Message + " [" + row.Code + "]\n";
    if (withHints && !diagnostic.Hint.empty()) {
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
            status = 1;
        }
    }
    return status;
}

Text Excerpt(const Text& text) {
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
        if (codePoint == kReplacementCharacter && length == 1) {
            shown += EncodeUtf8(kReplacementCharacter);
        } else {
            shown.append(bytes, index, static_cast<size_t>(length));
        }
        index += static_cast<size_t>(length);
    }
    return shown;
}
