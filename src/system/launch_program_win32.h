// Starting a program, or opening a file with the application the shell associates with it.
#pragma once

#include "text/text.h"

// What a 32-bit program sees of the native system: the Windows folder and whether it runs
// under WOW64 (on 64-bit Windows).
struct Wow64View {
    Text WindowsDir;          // "C:\Windows" (GetSystemWindowsDirectoryW); "" when unknown
    bool UnderWow64 = false;  // IsWow64Process of this process
};

// This process's view, asked of the system.
Wow64View CurrentWow64View();

// The program file that CreateProcessW is to start for `file`: its Sysnative path
// (system/launch_rules.h) when the rule gives one and a file exists there, else `file`.
//   under WOW64: "c:\windows\system32\wsl.exe" -> "C:\Windows\Sysnative\wsl.exe" when
//   C:\Windows\Sysnative\wsl.exe exists; on 32-bit Windows -> unchanged
Text NativeProgramPath(const Text& file, const Wow64View& view);

// CreateProcessW first, ShellExecuteExW when that fails; `file` and `parameters` are UTF-8,
// so any character of a path works. A program of the system folder is started as the native
// one under WOW64 (NativeProgramPath, over `view`); the shell gets `file` as written. Never
// waits for the program and keeps no handle; the shell's part is complete when this returns.
// True when a process was created or the shell accepted the file.
bool LaunchProgram(const Text& file, const Text& parameters = Text(),
                   const Wow64View& view = CurrentWow64View());
