// Stand-in for the menu reading that reports the encoding and where each line came from,
// until menu/menu_file.h offers it; removed then.
#pragma once

#include <vector>

#include "menu/line_reader.h"
#include "menu/menu_file.h"
#include "text/utf8.h"

struct MenuLineOrigin {
    int line = 0;
    int column = 1;
};

MenuEncoding ReadMenuLines(LineReader& reader, MenuLineList& lines,
                           std::vector<MenuLineOrigin>* origins);
