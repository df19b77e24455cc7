// PLACEHOLDER: replaced by the real implementation in its own issue.
#include "system/launch_rules.h"
Text LaunchCommandLine(const Text&, const Text&) { return Text(); }
Text ShellWorkingDir(const Text&) { return Text(); }
