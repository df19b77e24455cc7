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

// Where the lock that makes a run the only one on its display lies: the folder and the file's
// name, and whether the folder is one of the program's own that must be private to the user.
struct LockPlace {
    Text Folder;                 // with its trailing slash
    bool PrivateFolder = false;  // made by the program with mode 0700; refused unless the user's
    Text FileName;
};

// The display's part of a lock file's name: the display without its screen number, every byte
// but letters, digits, '-' and '.' made '_'; "default" for an empty name.
//   ":0" -> "0"; ":1.0" -> "1"; "localhost:10.0" -> "localhost_10"; "wayland-1" -> "wayland-1"
Text LockNameOfDisplay(const Text& display);

// The lock of `display`: "quickpick-DISPLAY.lock" in $XDG_RUNTIME_DIR (the user's own folder)
// when that is an absolute path; else in a folder "quickpick-UID/" of the user's own in the
// temporary folder ($TMPDIR when absolute, else /tmp), which every user shares: a file there
// that another user made cannot stand in the way.
// ("/run/user/1000", "", 1000, ":0") -> {"/run/user/1000/", false, "quickpick-0.lock"};
// ("", "", 1000, ":1") -> {"/tmp/quickpick-1000/", true, "quickpick-1.lock"}
LockPlace LockPlaceOf(const Text& xdgRuntimeDir, const Text& tmpDir, uint32_t userId,
                      const Text& display);

// The executable's path from the target of a /proc/PID/exe link. The kernel marks a file
// that was replaced or removed while it runs (a package upgrade) with " (deleted)" after the
// path; the application is still the one of that name.
// "/usr/lib/firefox-esr/firefox-esr (deleted)" -> "/usr/lib/firefox-esr/firefox-esr";
// "/usr/bin/mousepad" -> "/usr/bin/mousepad"
Text ExecutablePathOfProcLink(const Text& linkTarget);
