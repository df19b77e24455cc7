#include "menu/menu_file.h"

namespace {

const char kSeparatorLine[] = "---";

}  // namespace

// The tests run in this order on the trimmed line, byte for byte:
// "---" -> Separator; ">Title" -> SubmenuOpen "Title"; ">" -> SubmenuOpen "";
// "<anything" -> SubmenuClose; "a=b=c" -> Item "a"; "=x" -> Item ""; "----" -> Item "----"
MenuLineParts ClassifyMenuLine(const Text& line) {
    MenuLineParts parts;
    if (line == kSeparatorLine) {
        parts.kind = MenuLineKind::Separator;
    } else if (TextLeft(line, 1) == ">") {
        parts.kind = MenuLineKind::SubmenuOpen;
        parts.text = TextMidToEnd(line, 2);
    } else if (TextLeft(line, 1) == "<") {
        parts.kind = MenuLineKind::SubmenuClose;
    } else {
        parts.kind = MenuLineKind::Item;
        parts.text = TextField(line, 1, "=");
    }
    return parts;
}

// The first line is read before the first end test, so an empty source still yields one
// (empty, dropped) line. Blank lines are dropped, so they take no position.
void ReadMenuLines(LineReader& reader, MenuLineList& lines) {
    do {
        Text line = TextTrim(LineReaderNext(reader));
        if (!line.empty()) {
            lines.push_back(line);
        }
    } while (!LineReaderAtEnd(reader));
}
