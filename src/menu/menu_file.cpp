#include "menu/menu_file.h"

#include <algorithm>
#include <cstdint>
#include <utility>

const char kSeparatorLine[] = "---";

namespace {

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
    const char first = line.empty() ? '\0' : line[0];
    if (line == kSeparatorLine) {
        parts.Kind = MenuLineKind::Separator;
    } else if (first == '>') {
        parts.Kind = MenuLineKind::SubmenuOpen;
        parts.Text = TextMidToEnd(line, 2);
    } else if (first == '<') {
        parts.Kind = MenuLineKind::SubmenuClose;
    } else {
        parts.Kind = MenuLineKind::Item;
        parts.Text = TextField(line, 1, "=");
    }
    return parts;
}

// The first line is read before the first end test, so an empty source still yields one
// (empty, dropped) line. Blank lines are dropped, so they take no position, but they count
// in the origins' line numbers. Every line is read into one buffer; a kept line is copied out
// of it into a string of its own size. The encoding needs every byte: once a byte that is
// not UTF-8 has been seen in a file without a mark, the file is ANSI, and each line kept from
// then on is converted straight into its kept string; the lines kept before it that hold a
// byte above 0x7F are converted at the end. A file that scans as pure ASCII needs no
// conversion at all.
MenuEncoding ReadMenuLines(LineReader& reader, MenuLineList& lines,
                           std::vector<MenuLineOrigin>* origins,
                           std::vector<MenuLineRead>* linesRead) {
    const size_t firstKept = lines.size();
    size_t firstConverted = Text::npos;  // the first line converted as it was kept
    bool startsWithMark = false;
    Utf8Scan scan;
    AnsiScratch scratch;
    Text line;
    int number = 0;
    do {
        const size_t start = LineReaderOffset(reader);
        const LineTerminator end = LineReaderNext(reader, line);
        ++number;
        size_t begin = 0;
        if (number == 1 && StartsWithUtf8Mark(line)) {
            startsWithMark = true;
            begin = 3;
        }
        const size_t markEnd = begin;
        if (scan.Valid) {
            scan = Utf8ScanJoin(scan, ScanUtf8(line.data() + begin, line.size() - begin));
        }
        if (linesRead != nullptr) {
            linesRead->push_back(MenuLineRead{static_cast<uint32_t>(start + markEnd),
                                              static_cast<uint32_t>(line.size() - markEnd), end});
        }
        size_t stop = line.size();
        while (begin < stop && line[begin] == ' ') {
            ++begin;
        }
        while (stop > begin && line[stop - 1] == ' ') {
            --stop;
        }
        if (begin == stop) {
            continue;
        }
        const char* kept = line.data() + begin;
        const size_t size = stop - begin;
        if (!startsWithMark && !scan.Valid) {
            if (firstConverted == Text::npos) {
                firstConverted = lines.size();
            }
            lines.emplace_back();
            if (!AppendAnsiAsUtf8(kept, size, lines.back(), scratch)) {
                lines.back().assign(kept, size);
            }
        } else {
            lines.emplace_back(kept, size);
        }
        if (origins != nullptr) {
            // Only spaces stand before the kept text, one character each.
            origins->push_back(MenuLineOrigin{number, static_cast<int>(begin - markEnd) + 1});
        }
    } while (!LineReaderAtEnd(reader));

    const MenuEncoding encoding = DecideMenuEncoding(startsWithMark, scan);
    if (encoding == MenuEncoding::Ansi && !scan.Valid) {
        const size_t converted = std::min(firstConverted, lines.size());
        for (size_t k = firstKept; k < converted; ++k) {
            if (HasByteAboveAscii(lines[k])) {
                Text utf8;
                if (AppendAnsiAsUtf8(lines[k].data(), lines[k].size(), utf8, scratch)) {
                    lines[k] = std::move(utf8);
                }
            }
        }
    }
    return encoding;
}

bool ReadMenuLinesWithinLimit(LineReader& reader, uint64_t size, MenuLineList& lines,
                              MenuEncoding* encoding, std::vector<MenuLineOrigin>* origins,
                              std::vector<MenuLineRead>* linesRead) {
    if (size > static_cast<uint64_t>(reader.ByteLimit)) {
        return false;
    }
    reader.ExpectedSize = static_cast<size_t>(size);
    const size_t linesBefore = lines.size();
    const size_t originsBefore = origins != nullptr ? origins->size() : 0;
    const size_t readBefore = linesRead != nullptr ? linesRead->size() : 0;
    const MenuEncoding read = ReadMenuLines(reader, lines, origins, linesRead);
    if (reader.OverLimit) {
        lines.resize(linesBefore);
        if (origins != nullptr) {
            origins->resize(originsBefore);
        }
        if (linesRead != nullptr) {
            linesRead->resize(readBefore);
        }
        return false;
    }
    if (encoding != nullptr) {
        *encoding = read;
    }
    return true;
}
