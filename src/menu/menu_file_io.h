// Menu files on disk, defined once per system (menu/file_win32.cpp, menu/file_posix.cpp). Paths
// are UTF-8 (on Windows they reach the system through the W functions), so a name with any
// character works.
#pragma once

#include <cstdint>

#include "menu/line_reader.h"
#include "menu/menu_file.h"
#include "text/text.h"
#include "text/utf8.h"

// The size of the file at `path`; -1 when nothing of that name exists (or the path is
// empty); -2 for a directory or a drive root.
int64_t QueryPathSize(const Text& path);

// Opens `path` for reading, sharing it with readers only; false when it cannot be opened.
bool LineReaderOpen(const Text& path, LineReader& reader);

// Closes the file and frees the block.
void LineReaderClose(LineReader& reader);

// Reads the file at `path` into `lines` (UTF-8, see ReadMenuLinesWithinLimit) and, with `encoding`,
// says which encoding the file was read in. False, with `lines` as they were, when it cannot
// be opened or holds more than kMenuFileSizeLimit bytes (also when it grows beyond that
// while it is read).
bool LoadMenuLines(const Text& path, MenuLineList& lines, MenuEncoding* encoding = nullptr);
