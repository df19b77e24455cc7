// Which menu file the program reads for an application, and why, in words.
#pragma once

#include <cstdint>
#include <functional>

#include "text/text.h"

// What the program's reading makes of a menu file.
enum class MenuFileRead { Read, CannotOpen, TooLarge };

// What the explanation asks of the file system.
struct MenuFileSystem {
    std::function<int64_t(const Text& path)> PathSize;       // QueryPathSize's answer
    std::function<MenuFileRead(const Text& path)> ReadFile;  // the program's reading of it
};

struct MenuChoiceReport {
    ::Text Text;        // the explanation, one fact a line
    bool Read = false;  // false: the program shows "File Not Found Error"
};

// ("C:\Tools\My.Editor.exe", "/opt/qp/", files with only default.pop) ->
//   application name "my": the file name "My.Editor.exe" up to its first '.', lowercased
//   /opt/qp/my.pop: does not exist, so the default menu file is used
//   reads /opt/qp/default.pop
// A file the program refuses, for its size or because it cannot be opened, ends in "the
// program shows "File Not Found Error"".
MenuChoiceReport ExplainMenuChoice(const Text& imagePath, const Text& programDir,
                                   const MenuFileSystem& files);

// The same by the Linux edition's rule, for the window of executable `executablePath` with
// WM_CLASS class `windowClass` (menu/linux_menu_names.h): the application's name, the
// class's, then "default", the first whose file exists.
// ("/usr/bin/python3.11", "Meld", "/c/", files with only meld.pop) ->
//   application name "python3": the file name "python3.11" up to its first '.', lowercased
//   window class "Meld": the name "meld", the class up to its first '.', lowercased
//   /c/python3.pop: does not exist, so the next name is tried
//   /c/meld.pop: exists
//   reads /c/meld.pop
MenuChoiceReport ExplainLinuxMenuChoice(const Text& executablePath, const Text& windowClass,
                                        const Text& menuFolder, const MenuFileSystem& files);
