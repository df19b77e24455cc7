// The menu as it will look, and what each entry does, in words.
#pragma once

#include <functional>

#include "check/menu_source.h"
#include "system/launch_rules.h"
#include "text/text.h"

enum class ProgramPresence { Found, NotFound, Unknown };

// Whether a program to start can be found from where the checker runs.
using ProgramFinder = std::function<ProgramPresence(const Text& program)>;

// One line per entry: the file line it comes from, its command identifier, the entry
// indented by its submenu depth with its access key in brackets, and what it does.
//   "   2     3    Greeting [G]: types \"Hello,⏎\""
// `menuFilePath` is the file the edit entry opens. `findProgram` is asked, by the Windows
// rules, whether the program file exists; by the Linux rules, whether the first word is a
// program.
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
