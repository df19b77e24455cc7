// Menu files: their lines and the kinds of line.
#pragma once

#include <cstdint>
#include <vector>

#include "menu/line_reader.h"
#include "text/text.h"
#include "text/utf8.h"

// The trimmed, non-empty lines of a menu file in file order, in UTF-8. A line's 1-based
// position is its command identifier; 0 names no line.
using MenuLineList = std::vector<Text>;

enum class MenuLineKind { Separator, SubmenuOpen, SubmenuClose, Item };

// The one line that is a separator, byte for byte: "---".
extern const char kSeparatorLine[];

struct MenuLineParts {
    MenuLineKind Kind = MenuLineKind::Item;
    ::Text Text;  // SubmenuOpen: the submenu's title; Item: its label; otherwise empty
};

// "---" -> Separator; ">Title" -> SubmenuOpen "Title"; "<..." -> SubmenuClose;
// "Label=action" -> Item "Label"; "=x" -> Item ""; "no equals" -> Item "no equals"
MenuLineParts ClassifyMenuLine(const Text& line);

// Where a kept line stands in the file: `Line` is its 1-based number among the reader's
// lines (CR LF, LF, a lone CR and NUL each end one; blank lines count), `Column` the 1-based
// character column of its first kept character in that line. The byte-order mark is not
// part of the first line and takes no column.
struct MenuLineOrigin {
    int Line = 0;
    int Column = 1;
};

// One line as the reader split it, kept or dropped: the `Length` bytes from offset `Start`
// of the file, and how the line ended. The first line starts after a byte-order mark.
// Line number N (MenuLineOrigin::Line) is entry N - 1 of the list.
// "\xEF\xBB\xBFa\r\n\0b" -> {3, 1, CrLf}, {6, 0, Nul}, {7, 1, EndOfData}
struct MenuLineRead {
    uint32_t Start = 0;
    uint32_t Length = 0;
    LineTerminator End = LineTerminator::EndOfData;
};

// Reads every line of `reader` (the first before the first end test), trims its spaces and
// appends it to `lines` unless it is empty; with `origins`, appends each kept line's origin
// there too, in step with `lines`; with `linesRead`, appends every line the reader split,
// kept or not. The encoding is decided once for the whole file (DecideMenuEncoding) and
// returned: a leading byte-order mark is dropped before the first line is trimmed, a UTF-8
// file is kept as it is, and the lines of an ANSI file are converted to UTF-8 one at a time
// (AppendAnsiAsUtf8). A pure ASCII file is kept byte for byte. A reader whose byte limit is
// beyond 4 GiB gives offsets in `linesRead` that wrap.
//
// Costs one pass over the bytes. Allocations: the reader's block, one line buffer reused for
// every line (see LineReaderNext: it grows at most twice when the source's size is known),
// the UTF-16 buffer of the system's ANSI conversion on Windows (grown by doubling), the
// growth of the lists, and one string per kept line that is longer than the string's own
// room (15 bytes with libstdc++). Only a line that holds bytes above 0x7F and comes before
// the file's first byte that is not UTF-8 costs a second one, when the file turns out ANSI.
// "\xEF\xBB\xBF  >Sub\r\n\r\n x=\xC3\xA9" -> {">Sub", "x=\xC3\xA9"}, origins 1:3 and 3:2,
//     Utf8WithMark
// "Caf\xE9=x" -> {"Caf\xC3\xA9=x"}, origin 1:1, Ansi
MenuEncoding ReadMenuLines(LineReader& reader, MenuLineList& lines,
                           std::vector<MenuLineOrigin>* origins = nullptr,
                           std::vector<MenuLineRead>* linesRead = nullptr);

// Reads a menu file, which the system says holds `size` bytes, from `reader` into `lines`
// (see ReadMenuLines) and, with `encoding`, says which encoding it was read in. False when
// the file is larger than the reader's byte limit (kMenuFileSizeLimit unless set): a file
// already beyond it is refused before a byte of it is read; one that grows beyond it while
// it is read stops there (the reader reads one byte past the limit to tell) and is refused
// as well. Either way `lines` keeps what it held before, and only that (so do `origins` and
// `linesRead`, which are filled as ReadMenuLines fills them).
// size 20, limit 16 -> false, nothing read; size 10 but 20 bytes there, limit 16 -> false
bool ReadMenuLinesWithinLimit(LineReader& reader, uint64_t size, MenuLineList& lines,
                              MenuEncoding* encoding = nullptr,
                              std::vector<MenuLineOrigin>* origins = nullptr,
                              std::vector<MenuLineRead>* linesRead = nullptr);
