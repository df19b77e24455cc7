// The last resort of both entry points: an allocation that fails anywhere in a run.
#pragma once

#include <functional>

// Calls `run`. When an allocation inside it fails (std::bad_alloc, or std::length_error for a
// size no container can hold), the run ends there, everything it held on the stack is freed,
// and `afterFailure` (when not empty) is called once the failure has been left behind: the
// process then ends as after any run. Any other exception passes on. False when an allocation
// failed.
// A run that returns -> true; a run whose `new` cannot be met -> afterFailure(), false
bool RunUnlessAllocationFails(const std::function<void()>& run,
                              const std::function<void()>& afterFailure);
