// How the Linux edition reads a launch text: words, as a shell splits them for quoting only.
#pragma once

#include <vector>

#include "text/text.h"

// The words of `launchText`: runs of characters between spaces and tabs, where a pair of
// double quotes groups what lies between them into the word (spaces and tabs included) and is
// itself dropped. Quoted and unquoted parts next to each other make one word, and "" alone is
// an empty word. Nothing else is special: no variables, no wildcards, no '~', no backslash
// escapes, and a single quote is an ordinary character. A quote left open runs to the end.
// "/usr/bin/gedit  -s notes" -> {"/usr/bin/gedit", "-s", "notes"};
// "\"/opt/my app/run\" -x \"\"" -> {"/opt/my app/run", "-x", ""};
// "a\"b c\"d" -> {"ab cd"}; "   " -> {}
std::vector<Text> SplitLaunchWords(const Text& launchText);
