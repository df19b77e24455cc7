// Starting a program, or opening a file with the application the shell associates with it.
#pragma once

#include "text/text.h"

// CreateProcessW first, ShellExecuteExW when that fails; `file` and `parameters` are UTF-8,
// so any character of a path works. Never waits for the program and keeps no handle; the
// shell's part is complete when this returns. True when a process was created or the shell
// accepted the file.
bool LaunchProgram(const Text& file, const Text& parameters = Text());
