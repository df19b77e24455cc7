/*
 * Builds the JavaScript with which KWin reports the window in front and the pointer, and reads
 * that report back. The script sends five lines in one D-Bus string (class, desktop file name,
 * pid, x, y), and ReadKWinFrontReport relies on that count and order. SameKWinWindow then compares
 * two such reports by window alone, leaving the pointer out.
 */
#include "system/kwin_front.h"

#include <cstdlib>
#include <vector>

namespace {

// A JavaScript string literal of `text`, which holds no quote, backslash or line break.
Text Quoted(const Text& text) {
    return "\"" + text + "\"";
}

// Empty lines are kept, as a report without a window starts with two: "a\n" gives "a" and "".
std::vector<Text> Lines(const Text& text) {
    std::vector<Text> lines;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == Text::npos ? Text::npos : end - start));
        if (end == Text::npos) {
            return lines;
        }
        start = end + 1;
    }
}

// The whole decimal number `text`, with an optional '-'; false for anything else.
bool ReadNumber(const Text& text, long long& number) {
    size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
    // A lone '-' has no digits and fails; at most ten digits keep strtoll from overflowing.
    if (digits == text.size() || text.size() - digits > 10) {
        return false;
    }
    for (size_t i = digits; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    number = std::strtoll(text.c_str(), nullptr, 10);
    return true;
}

}  // namespace

Text KWinFrontScript(const Text& service, const Text& path, const Text& interface,
                     const Text& method) {
    // line() turns line breaks inside a value into spaces, since one in a window class would shift
    // the fields after it.
    return "(function () {\n"
           "    var w = workspace.activeWindow !== undefined ? workspace.activeWindow\n"
           "                                                 : workspace.activeClient;\n"
           "    var p = workspace.cursorPos;\n"
           "    function line(v) { return String(v === undefined || v === null ? '' : v)\n"
           "                                  .replace(/[\\r\\n]/g, ' '); }\n"
           "    var fields = w ? [line(w.resourceClass), line(w.desktopFileName), line(w.pid)]\n"
           "                   : ['', '', '0'];\n"
           "    fields.push(String(Math.round(p.x)), String(Math.round(p.y)));\n"
           "    callDBus(" +
           Quoted(service) + ", " + Quoted(path) + ", " + Quoted(interface) + ", " +
           Quoted(method) +
           ", fields.join('\\n'));\n"
           "})();\n";
}

bool ReadKWinFrontReport(const Text& report, KWinFront& front) {
    const std::vector<Text> lines = Lines(report);
    if (lines.size() != 5) {
        return false;
    }
    KWinFront read;
    read.ResourceClass = lines[0];
    read.DesktopFileName = lines[1];
    long long pid = 0;
    // A pid that does not fit is skipped, yet the rest of the report still counts.
    if (ReadNumber(lines[2], pid) && pid > 0 && pid <= 0xFFFFFFFFLL) {
        read.Pid = static_cast<uint32_t>(pid);
    }
    long long x = 0;
    long long y = 0;
    // Both coordinates must pass or neither is used: 99999 is kept, 100000 is not.
    if (ReadNumber(lines[3], x) && ReadNumber(lines[4], y) && x > -100000 && x < 100000 &&
        y > -100000 && y < 100000) {
        read.HasPointer = true;
        read.PointerX = static_cast<int>(x);
        read.PointerY = static_cast<int>(y);
    }
    // Written only here, so a report with the wrong number of lines leaves `front` as it was.
    front = read;
    return true;
}

bool SameKWinWindow(const KWinFront& one, const KWinFront& other) {
    // Two reports without a window are equal field by field but name no window, so they do not
    // match.
    const bool named = one.Pid != 0 || !one.ResourceClass.empty() || !one.DesktopFileName.empty();
    return named && one.Pid == other.Pid && one.ResourceClass == other.ResourceClass &&
           one.DesktopFileName == other.DesktopFileName;
}
