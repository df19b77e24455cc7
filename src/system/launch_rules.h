// The text rules of starting a program.
#pragma once

#include "text/text.h"

// Which edition's rules say what an entry starts.
//   Windows: a launch starts the text up to three characters after its first '.', the rest
//     its parameters (SplitLaunchText); the edit entry opens the menu file in notepad.exe.
//   Linux: a launch is the text's words (system/launch_words.h): the first word is started
//     with the others as its arguments when it is a program, else the whole text is opened
//     as a document; the edit entry opens the menu file in the default application for
//     plain text.
enum class LaunchRules { Windows, Linux };

// The command line for a program and its parameters: the file in double quotes unless it
// already begins with one, then a space and the parameters verbatim when there are any.
// ("notepad.exe", "c:\tools\default.pop") -> "\"notepad.exe\" c:\tools\default.pop"
Text LaunchCommandLine(const Text& file, const Text& parameters);

// The directory the shell opens a file in: up to and including its last backslash after the
// first byte; "" when there is none.  "D:\docs\list.txt" -> "D:\docs\"; "\run.exe" -> ""
Text ShellWorkingDir(const Text& file);

// The path through which a 32-bit program running under WOW64 reaches a program of the native
// system folder: the system redirects `windowsDir`\System32 to the 32-bit SysWOW64 for such a
// program, and "Sysnative" is the alias that is not redirected. When `underWow64` and `file`
// lies inside `windowsDir`\System32 (the folder names compared lowercased; `windowsDir` with
// or without its trailing backslash), `file` with `windowsDir`\Sysnative in place of that
// folder; "" in every other case, where `file` is started as it is.
//   ("C:\Windows", true, "c:\windows\system32\wsl.exe") -> "C:\Windows\Sysnative\wsl.exe"
//   ("C:\Windows", false, "c:\windows\system32\wsl.exe") -> ""
//   ("C:\Windows", true, "c:\windows\syswow64\a.exe") -> ""
Text SysnativePathOf(const Text& windowsDir, bool underWow64, const Text& file);
