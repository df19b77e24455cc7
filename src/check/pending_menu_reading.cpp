/*
 * Splits all the input into lines first and converts them in a second pass, because the encoding
 * is decided from the whole file.
 */
#include "check/pending_menu_reading.h"

MenuEncoding ReadMenuLines(LineReader& reader, MenuLineList& lines,
                           std::vector<MenuLineOrigin>* origins) {
    std::vector<Text> raw;
    // A line is taken before the end is tested, so raw.front() exists below.
    do {
        raw.push_back(LineReaderNext(reader));
    } while (!LineReaderAtEnd(reader));
    const bool marked = StartsWithUtf8Mark(raw.front());
    if (marked) {
        raw.front() = TextMidToEnd(raw.front(), 4);
    }
    Utf8Scan scan;
    for (const Text& line : raw) {
        scan = Utf8ScanJoin(scan, ScanUtf8(line));
    }
    const MenuEncoding encoding = DecideMenuEncoding(marked, scan);
    int number = 0;
    for (const Text& line : raw) {
        // Counted before blank lines are skipped, so origins keep the reader's numbering.
        ++number;
        Text text = encoding == MenuEncoding::Ansi ? AnsiToUtf8(line) : line;
        size_t lead = 0;
        while (lead < text.size() && text[lead] == ' ') {
            ++lead;
        }
        Text trimmed = TextTrim(text);
        if (trimmed.empty()) {
            continue;
        }
        lines.push_back(trimmed);
        if (origins != nullptr) {
            origins->push_back({number, static_cast<int>(lead) + 1});
        }
    }
    return encoding;
}
