// Menu files: their lines and the kinds of line.
#pragma once

#include <vector>

#include "menu/line_reader.h"
#include "text/text.h"
#include "text/utf8.h"

// The trimmed, non-empty lines of a menu file in file order, in UTF-8. A line's 1-based
// position is its command identifier; 0 names no line.
using MenuLineList = std::vector<Text>;

enum class MenuLineKind { Separator, SubmenuOpen, SubmenuClose, Item };

struct MenuLineParts {
    MenuLineKind kind = MenuLineKind::Item;
    Text text;  // SubmenuOpen: the submenu's title; Item: its label; otherwise empty
};

// "---" -> Separator; ">Title" -> SubmenuOpen "Title"; "<..." -> SubmenuClose;
// "Label=action" -> Item "Label"; "=x" -> Item ""; "no equals" -> Item "no equals"
MenuLineParts ClassifyMenuLine(const Text& line);

// Where a kept line stands in the file: `line` is its 1-based number among the reader's
// lines (CR LF, LF, a lone CR and NUL each end one; blank lines count), `column` the 1-based
// character column of its first kept character in that line. The byte-order mark is not
// part of the first line and takes no column.
struct MenuLineOrigin {
    int line = 0;
    int column = 1;
};

// Reads every line of `reader` (the first before the first end test), trims its spaces and
// appends it to `lines` unless it is empty; with `origins`, appends each kept line's origin
// there too, in step with `lines`. The encoding is decided once for the whole file
// (DecideMenuEncoding) and returned: a leading byte-order mark is dropped before the first
// line is trimmed, a UTF-8 file is kept as it is, and the lines of an ANSI file are
// converted to UTF-8 one at a time (AnsiToUtf8). A pure ASCII file is kept byte for byte.
// Costs one pass over the bytes and at most one allocation per kept line.
// "\xEF\xBB\xBF  >Sub\r\n\r\n x=\xC3\xA9" -> {">Sub", "x=\xC3\xA9"}, origins 1:3 and 3:2,
//     Utf8WithMark
// "Caf\xE9=x" -> {"Caf\xC3\xA9=x"}, origin 1:1, Ansi
MenuEncoding ReadMenuLines(LineReader& reader, MenuLineList& lines,
                           std::vector<MenuLineOrigin>* origins = nullptr);
