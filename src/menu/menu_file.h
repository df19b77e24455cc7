// Menu files: their lines and the kinds of line.
#pragma once

#include <vector>

#include "menu/line_reader.h"
#include "text/text.h"

// The trimmed, non-empty lines of a menu file in file order. A line's 1-based position is
// its command identifier; 0 names no line.
using MenuLineList = std::vector<Text>;

enum class MenuLineKind { Separator, SubmenuOpen, SubmenuClose, Item };

struct MenuLineParts {
    MenuLineKind kind = MenuLineKind::Item;
    Text text;  // SubmenuOpen: the submenu's title; Item: its label; otherwise empty
};

// "---" -> Separator; ">Title" -> SubmenuOpen "Title"; "<..." -> SubmenuClose;
// "Label=action" -> Item "Label"; "=x" -> Item ""; "no equals" -> Item "no equals"
MenuLineParts ClassifyMenuLine(const Text& line);

// Reads every line of `reader` (the first before the first end test), trims it and appends
// it to `lines` unless it is empty.
void ReadMenuLines(LineReader& reader, MenuLineList& lines);
