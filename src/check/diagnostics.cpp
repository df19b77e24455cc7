#include "check/diagnostics.h"

#include <algorithm>
#include <string>

namespace {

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

Text FormatDiagnostic(const Text& fileName, const Diagnostic& diagnostic, bool withHints) {
    Text out = Position(fileName, diagnostic.line, diagnostic.column) + " " +
               SeverityWord(diagnostic.severity) + ": " + diagnostic.message + " [" +
               diagnostic.code + "]\n";
    if (withHints && !diagnostic.hint.empty()) {
        out += Position(fileName, diagnostic.hintLine, diagnostic.hintColumn) +
               " note: " + diagnostic.hint + " [" + diagnostic.code + "]\n";
    }
    return out;
}

void SortDiagnostics(std::vector<Diagnostic>& diagnostics) {
    std::stable_sort(diagnostics.begin(), diagnostics.end(),
                     [](const Diagnostic& a, const Diagnostic& b) {
                         if (a.line != b.line) {
                             return a.line < b.line;
                         }
                         return a.column < b.column;
                     });
}

int ExitStatusOf(const std::vector<Diagnostic>& diagnostics) {
    int status = 0;
    for (const Diagnostic& diagnostic : diagnostics) {
        if (diagnostic.severity == Severity::Error) {
            status = 2;
        } else if (diagnostic.severity == Severity::Warning && status < 1) {
            status = 1;
        }
    }
    return status;
}
