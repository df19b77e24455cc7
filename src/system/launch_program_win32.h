// Starting a program, or opening a file with the application the shell associates with it.
#pragma once

#include "text/text.h"

// CreateProcessA first, ShellExecuteExA when that fails; never waits and keeps no handle.
// True when a process was created or the shell accepted the file.
bool LaunchProgram(const Text& file, const Text& parameters = Text(), const Text& workingDir = Text());
