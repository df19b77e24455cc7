// What the system says of a process of this machine.
#pragma once

#include <cstdint>

#include "text/text.h"

// The executable of process `pid` (/proc/PID/exe, the " (deleted)" mark of a replaced file
// left off), "" when it cannot be read or `pid` is 0.
Text ExecutableOfProcess(uint32_t pid);

// This machine's host name (gethostname), "" when it cannot be read.
Text ThisHostName();
