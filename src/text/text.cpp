/*
 * Cuts, searches and trims byte strings and splits paths, turning 1-based int positions into
 * std::string's 0-based offsets. Clamping comes before the casts to size_t, where a negative value
 * would become huge, and before substr, which throws when its offset lies past the end. Positions
 * count bytes, so a cut can fall inside a UTF-8 character.
 */
#include "text/text.h"

#include <algorithm>

namespace {

bool IsPathSeparator(char c) {
    return c == '/' || c == '\\';
}

}  // namespace

int TextLength(const Text& text) {
    return static_cast<int>(text.size());
}

Text TextLeft(const Text& text, int count) {
    if (count <= 0) {
        return Text();
    }
    return text.substr(0, std::min<size_t>(static_cast<size_t>(count), text.size()));
}

Text TextMid(const Text& text, int start, int count) {
    if (count <= 0) {
        return Text();
    }
    if (start < 1) {
        start = 1;
    }
    if (start > TextLength(text)) {
        return Text();
    }
    // substr itself shortens a count that runs past the end, so start + count is never computed as
    // an int and cannot overflow.
    return text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(count));
}

Text TextMidToEnd(const Text& text, int start) {
    if (start < 1) {
        return text;
    }
    if (start > TextLength(text)) {
        return Text();
    }
    return text.substr(static_cast<size_t>(start - 1));
}

int TextFind(const Text& text, const Text& needle, int start) {
    if (text.empty() || needle.empty()) {
        return 0;
    }
    if (start < 1) {
        start = 1;
    }
    if (start > TextLength(text)) {
        return 0;
    }
    size_t found = text.find(needle, static_cast<size_t>(start - 1));
    return found == Text::npos ? 0 : static_cast<int>(found) + 1;
}

Text TextField(const Text& text, int index, const Text& delimiter) {
    if (index < 1) {
        return Text();
    }
    if (delimiter.empty()) {
        return index == 1 ? text : Text();
    }
    const char cut = delimiter[0];
    size_t begin = 0;
    for (int field = 1; field < index; ++field) {
        size_t next = text.find(cut, begin);
        if (next == Text::npos) {
            return Text();
        }
        // After a trailing delimiter begin equals the length, as for field 2 of "a."; find then
        // gives npos and substr an empty field.
        begin = next + 1;
    }
    size_t end = text.find(cut, begin);
    return text.substr(begin, end == Text::npos ? Text::npos : end - begin);
}

Text TextTrim(const Text& text) {
    size_t first = text.find_first_not_of(' ');
    // Only spaces, or nothing at all; past this check last exists and is at least first.
    if (first == Text::npos) {
        return Text();
    }
    size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

Text TextSpaces(int count) {
    return count <= 0 ? Text() : Text(static_cast<size_t>(count), ' ');
}

int TextFirstCode(const Text& text) {
    return text.empty() ? 0 : static_cast<unsigned char>(text[0]);
}

Text PathFilePart(const Text& path) {
    size_t begin = (!path.empty() && path[0] == '"') ? 1 : 0;
    for (size_t i = begin; i < path.size(); ++i) {
        if (IsPathSeparator(path[i])) {
            begin = i + 1;
        }
    }
    size_t end = path.find('"', begin);
    return path.substr(begin, end == Text::npos ? Text::npos : end - begin);
}

Text PathDirPart(const Text& path) {
    size_t begin = (!path.empty() && path[0] == '"') ? 1 : 0;
    size_t stop = path.find('|', begin);
    if (stop == Text::npos) {
        stop = path.size();
    }
    // Starting at begin gives a path without separators an empty result: for "app.exe" after a
    // leading quote both are 1, so the length is 0.
    size_t end = begin;  // one past the last separator seen
    for (size_t i = begin; i < stop; ++i) {
        if (IsPathSeparator(path[i])) {
            end = i + 1;
        }
    }
    return path.substr(begin, end - begin);
}
