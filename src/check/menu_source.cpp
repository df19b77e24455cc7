#include "check/menu_source.h"

#include "menu/line_reader.h"

namespace {

// The terminator that ended the line whose bytes stop at `offset`.
LineEnd LineEndAt(const Text& bytes, size_t offset) {
    if (offset >= bytes.size()) {
        return LineEnd::EndOfFile;
    }
    switch (bytes[offset]) {
        case '\0':
            return LineEnd::Nul;
        case '\n':
            return LineEnd::Lf;
        default:
            return offset + 1 < bytes.size() && bytes[offset + 1] == '\n' ? LineEnd::CrLf
                                                                          : LineEnd::LoneCr;
    }
}

size_t LineEndSize(LineEnd end) {
    switch (end) {
        case LineEnd::CrLf:
            return 2;
        case LineEnd::EndOfFile:
            return 0;
        default:
            return 1;
    }
}

}  // namespace

int ShownCharCount(const MenuSource& source, const Text& bytes) {
    return Utf8CharCount(source.encoding == MenuEncoding::Ansi ? AnsiToUtf8(bytes) : bytes);
}

MenuSource ReadMenuSource(const Text& bytes) {
    MenuSource source;
    source.bytes = bytes;
    {
        MemoryBlocks memory{bytes.data(), bytes.size(), 0};
        LineReader reader = LineReaderOverMemory(memory);
        source.encoding = ReadMenuLines(reader, source.lines, &source.origins);
    }

    // The same split once more, to learn each line's terminator and editor position.
    MemoryBlocks memory{bytes.data(), bytes.size(), 0};
    LineReader reader = LineReaderOverMemory(memory);
    size_t offset = 0;
    int editorLine = 1;
    int editorColumn = 1;
    do {
        SplitLine line;
        line.bytes = LineReaderNext(reader);
        const size_t size = line.bytes.size();
        if (offset == 0 && StartsWithUtf8Mark(line.bytes)) {
            line.bytes = TextMidToEnd(line.bytes, 4);
        }
        line.end = LineEndAt(bytes, offset + size);
        line.editorLine = editorLine;
        line.editorColumn = editorColumn;
        source.split.push_back(line);
        offset += size + LineEndSize(line.end);
        if (line.end == LineEnd::Nul) {
            editorColumn += ShownCharCount(source, line.bytes) + 1;
        } else {
            ++editorLine;
            editorColumn = 1;
        }
    } while (!LineReaderAtEnd(reader));
    return source;
}

EditorPosition PositionInLine(const MenuSource& source, size_t lineIndex, size_t index) {
    const MenuLineOrigin& origin = source.origins[lineIndex];
    const SplitLine& line = source.split[static_cast<size_t>(origin.Line - 1)];
    EditorPosition position;
    position.line = line.editorLine;
    position.column = line.editorColumn + origin.Column - 1 +
                      Utf8CharCount(TextLeft(source.lines[lineIndex], static_cast<int>(index)));
    return position;
}
