// How the Linux edition reads a launch text: words, as a shell splits them for quoting only.
#pragma once

#include <functional>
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

// What a launch text starts by the Linux rule.
//   StartsProgram: Words[0] is started with the other words as its arguments;
//   else Document (the text without its outer blanks, the spaces and tabs that separate
//   words) is opened with the desktop's default
//   application, and nothing at all when it is empty.
struct LinuxLaunch {
    bool StartsProgram = false;
    std::vector<Text> Words;
    Text Document;
};

// The launch of `launchText`: its words, and a program when the first word is one
// (`isProgram`: an executable file named by a path with a '/', or a name found on PATH).
// "sh -c \"echo hi\"", sh a program -> program {"sh", "-c", "echo hi"};
// " notes.txt ", not a program -> the document "notes.txt"; "\tnotes.txt\t" -> "notes.txt";
// "  " -> the document ""
LinuxLaunch DecideLinuxLaunch(const Text& launchText,
                              const std::function<bool(const Text& word)>& isProgram);
