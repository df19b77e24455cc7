// The checks over a menu file: what the program's own functions decide, said out loud where
// the result is probably not what the writer meant.
#pragma once

#include <cstddef>
#include <vector>

#include "check/diagnostics.h"
#include "check/menu_source.h"
#include "system/launch_rules.h"
#include "text/text.h"

struct CheckOptions {
    // Every finding: no limit per code or per script, and no note that counts the rest.
    bool All = false;
    // The edition whose rule a launch is checked by: Windows cuts the text three characters
    // after its first '.' (QP302, QP303, QP305 say where that goes wrong); Linux splits it into
    // words and cuts nothing.
    LaunchRules Launches = LaunchRules::Windows;
};

// Every finding in `source`, in file order. Without `all`, the first 20 findings of a code
// are kept and the rest counted in one note at the last of them (QP004), and at most ten
// unknown or empty tokens of one script are kept, the rest counted in one note (QP200).
std::vector<Diagnostic> CheckMenuSource(const MenuSource& source, const CheckOptions& options);

// The known brace token nearest to an unknown one, "" when none is clearly nearest: the same
// name in another case or with spaces around it, a name it begins, or the only one within two
// edits (among equally near ones, the only one with the same first letter).  "Enter" -> "ENTER";
// "ctrl" -> "Ctrl"; "ENTER " -> "ENTER"; "ESC" -> "ESCAPE"; "PGUP" -> "PAGEUP"; "F13" -> "" (F1,
// F3, F10... are all one edit away); "xyz" -> ""
Text NearestKeyToken(const Text& unknown);
