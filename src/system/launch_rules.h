// The text rules of starting a program, and the whole Windows launch decided from them.
#pragma once

#include <functional>

#include "text/text.h"

// Which edition's rules say what an entry starts.
//   Windows: a launch starts the text up to three characters after its first '.', the rest
//     its parameters (SplitLaunchText); the edit entry opens the menu file in notepad.exe.
//   Linux: a launch is the text's words (system/launch_words.h): the first word is started
//     with the others as its arguments when it is a program, else the whole text is opened
//     as a document; the edit entry opens the menu file in the default application for
//     plain text.
enum class LaunchRules { Windows, Linux };

// The command line for a program and its parameters: the file in double quotes unless it
// already begins with one, then a space and the parameters verbatim when there are any.
// ("notepad.exe", "c:\tools\default.pop") -> "\"notepad.exe\" c:\tools\default.pop"
Text LaunchCommandLine(const Text& file, const Text& parameters);

// The directory the shell opens a file in: up to and including its last backslash after the
// first byte; "" when there is none.  "D:\docs\list.txt" -> "D:\docs\"; "\run.exe" -> ""
Text ShellWorkingDir(const Text& file);

// The path through which a 32-bit program running under WOW64 reaches a program of the native
// system folder: the system redirects `windowsDir`\System32 to the 32-bit SysWOW64 for such a
// program, and "Sysnative" is the alias that is not redirected. When `underWow64` and `file`
// lies inside `windowsDir`\System32 (the folder names compared lowercased; `windowsDir` with
// or without its trailing backslash), `file` with `windowsDir`\Sysnative in place of that
// folder; "" in every other case, where `file` is started as it is.
//   ("C:\Windows", true, "c:\windows\system32\wsl.exe") -> "C:\Windows\Sysnative\wsl.exe"
//   ("C:\Windows", false, "c:\windows\system32\wsl.exe") -> ""
//   ("C:\Windows", true, "c:\windows\syswow64\a.exe") -> ""
Text SysnativePathOf(const Text& windowsDir, bool underWow64, const Text& file);

// What a 32-bit program sees of the native system: the Windows folder and whether it runs
// under WOW64 (on 64-bit Windows).
struct Wow64View {
    Text WindowsDir;          // "C:\Windows" (GetSystemWindowsDirectoryW); "" when unknown
    bool UnderWow64 = false;  // IsWow64Process of this process
};

// What a launch hands to the system, in order: CreateProcessW first, and ShellExecuteExW only
// when that fails. CreateProcessW gets no program name of its own, so the system finds the
// program by the first, quoted token of the command line with its own search, and starts it in
// our current directory; the shell opens its file with the default verb.
struct WindowsLaunch {
    Text CommandLine;      // CreateProcessW's command line
    Text ShellFile;        // ShellExecuteExW's file
    Text ShellParameters;  // its parameters, "" when there are none
    Text ShellDirectory;   // its working folder, "" for none (then our current one)
};

// The launch of `file` with `parameters`. A program of the system folder is started as the
// native one under WOW64: the command line names its Sysnative path (SysnativePathOf over
// `view`) when `isFile` says a file, not a folder, is there; `isFile` is asked of that path
// alone and only then, so a launch outside the system folder waits on no drive. The shell always
// gets `file` as written, in its own folder (ShellWorkingDir): the application that opens a
// document may be a 64-bit one, which knows no Sysnative.
//   ("c:\windows\system32\wsl.exe", "-l"), under WOW64, the Sysnative file there ->
//     {"\"C:\Windows\Sysnative\wsl.exe\" -l", "c:\windows\system32\wsl.exe", "-l",
//      "c:\windows\system32\"}
//   ("D:\docs\list.txt", "") -> {"\"D:\docs\list.txt\"", "D:\docs\list.txt", "", "D:\docs\"}
WindowsLaunch DecideWindowsLaunch(const Text& file, const Text& parameters, const Wow64View& view,
                                  const std::function<bool(const Text& path)>& isFile);
