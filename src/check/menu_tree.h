// The menu as it will look, and what each entry does, in words.
#pragma once

#include <functional>

#include "check/menu_source.h"
#include "text/text.h"

enum class ProgramPresence { Found, NotFound, Unknown };

// Whether a program to start can be found from where the checker runs.
using ProgramFinder = std::function<ProgramPresence(const Text& program)>;

// Whose rules say what a launch starts and what the edit entry opens.
//   Windows: the program is the text up to three characters after its first '.', the rest
//     its parameters; `findProgram` is asked whether that file exists.
//   Linux: the text's words (system/launch_words.h); `findProgram` is asked whether the first
//     word is a program, else the whole text is a document for the default application.
enum class LaunchRules { Windows, Linux };

// One line per entry: the file line it comes from, its command identifier, the entry
// indented by its submenu depth with its access key in brackets, and what it does.
//   "   2     3    Greeting [G]: types \"Hello,⏎\""
// `menuFilePath` is the file the edit entry opens.
//   Linux: "   7     7  Run [R]: starts \"sh\" with arguments \"-c\" \"echo hi\""
Text MenuTreeText(const MenuSource& source, const Text& fileName, const Text& menuFilePath,
                  const ProgramFinder& findProgram, LaunchRules rules);

// A label as the menu shows it, its access key in brackets after it.
// "&Greeting" -> "Greeting [G]"; "Salt && pepper" -> "Salt & pepper"; "a\tb" -> "a⇥b"
Text ShownLabel(const Text& label);

// A keystroke script as it types: characters as they are, tokens as the keys they press,
// unknown tokens as nothing.  "Hi{ENTER}{Ctrl}{A}{CONTROLUP}" -> "Hi⏎⟨Ctrl down⟩⟨A⟩⟨Ctrl up⟩"
Text ShownScript(const Text& script);

// The encoding in words: "ASCII", "the ANSI code page", "UTF-8", "UTF-8 with byte-order mark".
Text EncodingName(const MenuSource& source);
