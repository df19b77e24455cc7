// Starting a program, or opening a file with the application the shell associates with it.
#pragma once

#include "system/launch_rules.h"
#include "text/text.h"

// This process's view, asked of the system.
Wow64View CurrentWow64View();

// The launch of `file` with `parameters` on this system: DecideWindowsLaunch
// (system/launch_rules.h) over `view`, told by the file system whether a file is there.
//   under WOW64: "c:\windows\system32\wsl.exe" -> the command line
//   "\"C:\Windows\Sysnative\wsl.exe\"" when C:\Windows\Sysnative\wsl.exe is a file; on 32-bit
//   Windows -> "\"c:\windows\system32\wsl.exe\""
WindowsLaunch PlanLaunch(const Text& file, const Text& parameters, const Wow64View& view);

// PlanLaunch carried out: CreateProcessW first, ShellExecuteExW when that fails; `file` and
// `parameters` are UTF-8, so any character of a path works. Never waits for the program and
// keeps no handle; the shell's part is complete when this returns. True when a process was
// created or the shell accepted the file.
bool LaunchProgram(const Text& file, const Text& parameters = Text(),
                   const Wow64View& view = CurrentWow64View());
