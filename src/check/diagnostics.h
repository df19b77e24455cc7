// Diagnostics as data: where, how bad, which check, what it says; rendered in one place.
#pragma once

#include <vector>

#include "text/text.h"

enum class Severity { Note, Warning, Error };

// One finding. Line and column are 1-based in the file as an editor shows it, the column
// counted in characters; line 0 means the whole file (no position is printed).
struct Diagnostic {
    int line = 0;
    int column = 0;
    Severity severity = Severity::Warning;
    const char* code = "";
    Text message;
    // A fix-it: a note printed right after the finding, at its own position.
    Text hint;
    int hintLine = 0;
    int hintColumn = 0;
};

// "unknown_token.pop", {3, 9, Warning, "QP201", "unknown token '{Enter}'", "did you mean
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
