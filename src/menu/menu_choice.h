// Which menu file belongs to the application in front.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "text/text.h"

// The application's name: the file name of its executable up to, not including, its first
// '.', lowercased. "\device\harddiskvolume2\windows\notepad.exe" -> "notepad";
// "d:\apps\my.editor.exe" -> "my"; "" -> ""
Text AppNameOfImagePath(const Text& imagePath);

// The menu file of an application: the program's directory + name + ".pop".
// ("c:\tools\", "notepad") -> "c:\tools\notepad.pop"
Text MenuFilePathOf(const Text& programDir, const Text& appName);

// The application name whose menu file does not exist falls back to this one.
extern const char kDefaultAppName[];

// Whether an application's menu file gives way to the default one, from the size query of
// its path (-1: nothing of that name; -2: a directory; else a size): only a name that does
// not exist falls back, so a directory or an unreadable file ends in "File Not Found Error".
// -1 -> true; -2 -> false; 0 -> false
bool FallsBackToDefaultMenu(int64_t pathSize);

struct MenuFileChoice {
    Text AppName;  // the candidate name chosen
    Text Path;     // its menu file
};

// The menu file of the first candidate name whose file exists, asking `pathSize` (the size
// query of FallsBackToDefaultMenu) for each in order; the last candidate is taken without a
// question when none before it exists, so an empty file is an empty menu and a folder or an
// unreadable file is taken too (reading it fails later). No candidates give {"", ""}.
//   ("c:\q\", {"notepad", "default"}, notepad.pop missing) -> {"default", "c:\q\default.pop"}
//   ("c:\q\", {"notepad", "default"}, notepad.pop a folder) -> {"notepad", "c:\q\notepad.pop"}
MenuFileChoice ChooseMenuFile(const Text& programDir, const std::vector<Text>& candidateNames,
                              const std::function<int64_t(const Text& path)>& pathSize);
