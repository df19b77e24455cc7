// A menu file as the program reads it, with the way back from its lines to the file as an
// editor shows it.
#pragma once

#include <vector>

#include "menu/menu_file.h"
#include "text/text.h"
#include "text/utf8.h"

struct EditorPosition {
    int Line = 1;
    int Column = 1;
};

struct MenuSource {
    Text Bytes;  // the file as read: at most one byte beyond the program's limit
    // False when the program refuses the file (ReadMenuLinesWithinLimit): it is larger than the
    // limit. Nothing else is read then.
    bool Read = true;
    MenuEncoding Encoding = MenuEncoding::Ansi;
    MenuLineList Lines;                   // what the program reads
    std::vector<MenuLineRead> LinesRead;  // every line of the program's split, kept or not
    // For each of `lines`: the editor position of its first kept character.
    std::vector<EditorPosition> Starts;
};

// Reads `bytes` with the program's own reading (ReadMenuLinesWithinLimit and its limit). Editor
// lines end at CR LF, LF and a lone CR, as in the program, but not at a NUL byte, which an editor
// shows inside a line.
// "a\0b\r\nc" -> lines "a", "b", "c"; "b" at editor 1:3, "c" at editor 2:1
MenuSource ReadMenuSource(Text bytes);

// Where byte `index` (0-based) of menu line `lineIndex` (0-based) is in the editor.
// A line "  Go={Enter}" kept as "Go={Enter}": index 3 -> column 6
EditorPosition PositionInLine(const MenuSource& source, size_t lineIndex, size_t index);

// Where character `column` (0-based) of menu line `lineIndex` is in the editor.
EditorPosition PositionAtColumn(const MenuSource& source, size_t lineIndex, size_t column);

// The bytes of a line as the reader split it (the first without the byte-order mark).
Text ReadLineBytes(const MenuSource& source, size_t readIndex);

// Calls `visit` for each line of `source.LinesRead`, in order, with the editor position of its
// first byte (the first line's after the byte-order mark).
//   "a\0b\nc" -> (0, 1:1), (1, 1:3), (2, 2:1)
template <typename Visit>
void ForEachReadLine(const MenuSource& source, Visit visit);

// The number of characters in `bytes` of the file as they are shown: code points of a UTF-8
// file, characters of the ANSI code page otherwise.
int ShownCharCount(const MenuSource& source, const Text& bytes);

template <typename Visit>
void ForEachReadLine(const MenuSource& source, Visit visit) {
    // A NUL ends the reader's line but not the editor's: the next line goes on in the same
    // editor line, one column after the NUL.
    EditorPosition at;
    for (size_t i = 0; i < source.LinesRead.size(); ++i) {
        visit(i, at);
        if (source.LinesRead[i].End == LineTerminator::Nul) {
            at.Column += ShownCharCount(source, ReadLineBytes(source, i)) + 1;
        } else {
            ++at.Line;
            at.Column = 1;
        }
    }
}
