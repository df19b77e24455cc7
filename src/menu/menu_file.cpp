#include "menu/menu_file.h"

#include <utility>

namespace {

const char kSeparatorLine[] = "---";

bool HasByteAboveAscii(const Text& text) {
    for (const char byte : text) {
        if (static_cast<unsigned char>(byte) >= 0x80) {
            return true;
        }
    }
    return false;
}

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
// (empty, dropped) line. Blank lines are dropped, so they take no position, but they count
// in the origins' line numbers. The encoding needs every byte, so ANSI lines are converted
// once all have been read; a file that scanned as pure ASCII needs no conversion at all.
MenuEncoding ReadMenuLines(LineReader& reader, MenuLineList& lines,
                           std::vector<MenuLineOrigin>* origins) {
    const size_t firstKept = lines.size();
    bool startsWithMark = false;
    Utf8Scan scan;
    int number = 0;
    do {
        Text line = LineReaderNext(reader);
        ++number;
        size_t begin = 0;
        if (number == 1 && StartsWithUtf8Mark(line)) {
            startsWithMark = true;
            begin = 3;
        }
        const size_t markEnd = begin;
        if (scan.valid) {
            scan = Utf8ScanJoin(scan, ScanUtf8(line.data() + begin, line.size() - begin));
        }
        // Trimmed in place: only spaces go, and only the leading ones move what is left.
        size_t end = line.size();
        while (begin < end && line[begin] == ' ') {
            ++begin;
        }
        while (end > begin && line[end - 1] == ' ') {
            --end;
        }
        if (begin == end) {
            continue;
        }
        line.erase(end);
        line.erase(0, begin);
        lines.push_back(std::move(line));
        if (origins != nullptr) {
            // Only spaces stand before the kept text, one character each.
            origins->push_back(MenuLineOrigin{number, static_cast<int>(begin - markEnd) + 1});
        }
    } while (!LineReaderAtEnd(reader));

    const MenuEncoding encoding = DecideMenuEncoding(startsWithMark, scan);
    if (encoding == MenuEncoding::Ansi && !scan.valid) {
        for (size_t k = firstKept; k < lines.size(); ++k) {
            if (HasByteAboveAscii(lines[k])) {
                Text converted = AnsiToUtf8(lines[k]);
                if (!converted.empty()) {
                    lines[k] = std::move(converted);
                }
            }
        }
    }
    return encoding;
}
