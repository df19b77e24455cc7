// Which menu file the program reads for an application, and why, in words.
#pragma once

#include <cstdint>
#include <functional>

#include "text/text.h"

// What the explanation asks of the file system.
struct MenuFileSystem {
    std::function<int64_t(const Text& path)> pathSize;  // QueryPathSize's answer
    std::function<bool(const Text& path)> canOpen;      // the file opens for reading
};

struct MenuChoiceReport {
    Text text;          // the explanation, one fact a line
    bool read = false;  // false: the program shows "File Not Found Error"
};

// ("C:\Tools\My.Editor.exe", "/opt/qp/", files with only default.pop) ->
//   application name "my": the file name "My.Editor.exe" up to its first '.', lowercased
//   /opt/qp/my.pop: does not exist, so the default menu file is used
//   reads /opt/qp/default.pop
MenuChoiceReport ExplainMenuChoice(const Text& imagePath, const Text& programDir,
                                   const MenuFileSystem& files);
