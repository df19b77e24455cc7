// Whether a word of a launch text names a program, as the Linux edition looks for it.
#pragma once

#include "text/text.h"

// True when `program` names a program that can be started: a path with a '/' to an executable
// regular file, or a name found as one in a folder of $PATH (an empty entry is the current
// folder).  "sh" -> true on Debian; "/etc/passwd" -> false; "" -> false
bool IsStartableProgram(const Text& program);
