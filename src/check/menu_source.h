// A menu file as the program reads it, with the way back from its lines to the file as an
// editor shows it.
#pragma once

#include <vector>

#include "menu/menu_file.h"
#include "text/text.h"
#include "text/utf8.h"

// How a line of the program's split ended.
enum class LineEnd { CrLf, Lf, LoneCr, Nul, EndOfFile };

// One line of the program's split (the reader's lines, before trimming and dropping).
struct SplitLine {
    Text bytes;  // as in the file (the first line without the mark)
    LineEnd end = LineEnd::EndOfFile;
    int editorLine = 1;    // the editor line it starts on
    int editorColumn = 1;  // the editor column (characters) of its first character
};

struct MenuSource {
    Text bytes;  // the whole file
    MenuEncoding encoding = MenuEncoding::Ansi;
    MenuLineList lines;                   // what the program reads
    std::vector<MenuLineOrigin> origins;  // for each of `lines`: split line and column
    std::vector<SplitLine> split;         // every line of the program's split, in order
};

// Reads `bytes` with the program's own reader. Editor lines end at CR LF, LF and a lone CR,
// as in the program, but not at a NUL byte, which an editor shows inside a line.
// "a\0b\r\nc" -> lines "a", "b", "c"; "b" at editor 1:3, "c" at editor 2:1
MenuSource ReadMenuSource(const Text& bytes);

struct EditorPosition {
    int line = 1;
    int column = 1;
};

// Where byte `index` (0-based) of menu line `lineIndex` (0-based) is in the editor.
// A line "  Go={Enter}" kept as "Go={Enter}": index 3 -> column 6
EditorPosition PositionInLine(const MenuSource& source, size_t lineIndex, size_t index);

// The number of characters in `bytes` as they are shown: code points of a UTF-8 file,
// characters of the ANSI code page otherwise.
int ShownCharCount(const MenuSource& source, const Text& bytes);
