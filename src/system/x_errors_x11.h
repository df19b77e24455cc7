// X errors in a process that outlives its runs.
#pragma once

// From now on an X error that no error trap (X11Session::BeginErrorTrap) expects is written to
// stderr and the request that caused it counts as failed, instead of GTK's handler ending the
// process. Call after GTK has opened its display; GTK's traps still catch their own errors.
void LogUntrappedXErrors();
