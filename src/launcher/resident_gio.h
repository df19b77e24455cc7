// The resident Quickpick (quickpick --resident): the X connection, GTK and the read menus kept
// ready between shortcuts, each shortcut's run handed over by the quickpick command.
#pragma once

#include "launcher/desktop.h"
#include "system/desktop_paths.h"

// Listens at `place` and runs the launch sequence on `desktop` once for each start the command
// hands over, keeping the menu files of `menuFolder` read and watched, until SIGTERM, SIGINT or
// SIGHUP. What fails inside one run (a bad menu file, a failed launch, an allocation) ends that
// run only. The exit code: 0 after a signal, 1 when it cannot listen (another resident listens
// for this display already, or the socket cannot be made).
int RunResident(Desktop& desktop, const LockPlace& place, const Text& menuFolder);
