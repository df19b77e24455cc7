#include "check/menu_source.h"

#include <utility>

#include "menu/line_reader.h"

int ShownCharCount(const MenuSource& source, const Text& bytes) {
    return Utf8CharCount(source.Encoding == MenuEncoding::Ansi ? AnsiToUtf8(bytes) : bytes);
}

// The program's reading, once: its lines, the origin of each kept one and every line it
// split. A file the program refuses is read no further than the reader's limit.
MenuSource ReadMenuSource(Text bytes) {
    MenuSource source;
    source.Bytes = std::move(bytes);
    std::vector<MenuLineOrigin> origins;
    {
        MemoryBlocks memory{source.Bytes.data(), source.Bytes.size(), 0};
        LineReader reader = LineReaderOverMemory(memory);
        source.Read = ReadMenuLinesWithinLimit(reader, source.Bytes.size(), source.Lines,
                                               &source.Encoding, &origins, &source.LinesRead);
    }
    if (!source.Read) {
        source.Lines.clear();
        source.LinesRead.clear();
        return source;
    }

    // Origins come in the order of the lines read, so one walk finds them all.
    source.Starts.reserve(origins.size());
    size_t next = 0;
    ForEachReadLine(source, [&](size_t readIndex, EditorPosition at) {
        while (next < origins.size() && static_cast<size_t>(origins[next].Line) == readIndex + 1) {
            EditorPosition start = at;
            start.Column += origins[next].Column - 1;
            source.Starts.push_back(start);
            ++next;
        }
    });
    return source;
}

Text ReadLineBytes(const MenuSource& source, size_t readIndex) {
    const MenuLineRead& line = source.LinesRead[readIndex];
    return source.Bytes.substr(line.Start, line.Length);
}

EditorPosition PositionInLine(const MenuSource& source, size_t lineIndex, size_t index) {
    return PositionAtColumn(source, lineIndex,
                            static_cast<size_t>(Utf8CharCount(
                                TextLeft(source.Lines[lineIndex], static_cast<int>(index)))));
}

EditorPosition PositionAtColumn(const MenuSource& source, size_t lineIndex, size_t column) {
    EditorPosition position = source.Starts[lineIndex];
    position.Column += static_cast<int>(column);
    return position;
}
