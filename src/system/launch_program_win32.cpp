// PLACEHOLDER: replaced by the real implementation in its own issue.
#include "system/launch_program_win32.h"
bool LaunchProgram(const Text&, const Text&, const Text&) { return false; }
