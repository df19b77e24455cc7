// Where the Linux edition finds its menu files and its lock, and what a process's executable
// link says: plain rules over the environment's values, which the caller reads.
#pragma once

#include <cstdint>

#include "text/text.h"

// The folder of the menu files with its trailing '/': "quickpick" in $XDG_CONFIG_HOME when
// that is an absolute path (a relative one is ignored, as the XDG base directories say), else
// in $HOME/.config; "" when neither gives an absolute folder.
// ("/home/a/.cfg/", "/home/a") -> "/home/a/.cfg/quickpick/"; ("", "/home/a") ->
// "/home/a/.config/quickpick/"; ("cfg", "/home/a") -> "/home/a/.config/quickpick/"
Text MenuFolderOf(const Text& xdgConfigHome, const Text& home);

// The file whose lock makes a run the only one: "quickpick.lock" in $XDG_RUNTIME_DIR (the
// user's own folder) when that is an absolute path, else a name that holds the user's id in
// the temporary folder ($TMPDIR when absolute, else /tmp), which every user shares.
// ("/run/user/1000", "", 1000) -> "/run/user/1000/quickpick.lock";
// ("", "", 1000) -> "/tmp/quickpick-1000.lock"; ("", "/var/tmp/", 7) -> "/var/tmp/quickpick-7.lock"
Text LockFilePathOf(const Text& xdgRuntimeDir, const Text& tmpDir, uint32_t userId);

// The executable's path from the target of a /proc/PID/exe link. The kernel marks a file
// that was replaced or removed while it runs (a package upgrade) with " (deleted)" after the
// path; the application is still the one of that name.
// "/usr/lib/firefox-esr/firefox-esr (deleted)" -> "/usr/lib/firefox-esr/firefox-esr";
// "/usr/bin/mousepad" -> "/usr/bin/mousepad"
Text ExecutablePathOfProcLink(const Text& linkTarget);
