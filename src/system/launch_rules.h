// The text rules of starting a program.
#pragma once

#include "text/text.h"

// The command line for a program and its parameters: the file in double quotes unless it
// already begins with one, then a space and the parameters verbatim when there are any.
// ("notepad.exe", "c:\tools\default.pop") -> "\"notepad.exe\" c:\tools\default.pop"
Text LaunchCommandLine(const Text& file, const Text& parameters);

// The directory the shell opens a file in: up to and including its last backslash after the
// first byte; "" when there is none.  "D:\docs\list.txt" -> "D:\docs\"; "\run.exe" -> ""
Text ShellWorkingDir(const Text& file);
