// libFuzzer entry point: arbitrary bytes as a menu file, through everything the program does
// with a file before it touches the system — the encoding decision, line reading over blocks
// of every size, line kinds, the menu's shape, the action of every line and the keys of every
// script. Each stage's promises are checked here; a broken promise aborts with a message, so
// the fuzzer keeps the input that broke it.
//
// Build and run: see "Fuzzing" in README.md.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "actions/menu_action.h"
#include "check/diagnostics.h"
#include "check/menu_check.h"
#include "check/menu_source.h"
#include "check/menu_tree.h"
#include "keys/key_script.h"
#include "keys/virtual_keys.h"
#include "menu/line_reader.h"
#include "menu/menu_file.h"
#include "menu/menu_shape.h"
#include "text/utf8.h"

namespace {

void Require(bool holds, const char* promise) {
    if (!holds) {
        std::fprintf(stderr, "broken promise: %s\n", promise);
        std::abort();
    }
}

// A source that hands out the bytes in blocks of changing sizes, from a single byte up to a
// whole block, so that every terminator (CR LF above all) falls on a block boundary for some
// input. The sizes come from the input itself, so the fuzzer steers them too.
struct UnevenBlocks {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t offset = 0;
    size_t refills = 0;
};

int UnevenRefill(void* source, char* block, int capacity) {
    UnevenBlocks& blocks = *static_cast<UnevenBlocks*>(source);
    if (blocks.offset >= blocks.size) {
        return 0;
    }
    const uint8_t steer = blocks.data[(blocks.refills * 7919) % blocks.size];
    ++blocks.refills;
    size_t want = 0;
    switch (steer % 4) {
        case 0:
            want = 1;
            break;
        case 1:
            want = 1 + steer % 5;
            break;
        case 2:
            want = 1 + static_cast<size_t>(steer) * 13;
            break;
        default:
            want = static_cast<size_t>(capacity);
            break;
    }
    const size_t count =
        std::min({want, static_cast<size_t>(capacity), blocks.size - blocks.offset});
    std::memcpy(block, blocks.data + blocks.offset, count);
    blocks.offset += count;
    return static_cast<int>(count);
}

bool IsTerminator(char byte) {
    return byte == '\r' || byte == '\n' || byte == '\0';
}

// The lines as the file holds them, found by a plain walk over the whole buffer: split at
// every terminator (CR LF as one), spaces trimmed, blank lines dropped, a leading mark left
// out, ANSI lines converted. Each line's origin is its number and the column after its
// leading spaces; every line split, kept or not, is where its bytes lie and what ended it.
// The reader, which sees the bytes a block at a time, must agree.
void LinesOfWholeBuffer(const uint8_t* data, size_t size, MenuEncoding encoding,
                        MenuLineList& lines, std::vector<MenuLineOrigin>& origins,
                        std::vector<MenuLineRead>& linesRead) {
    const char* bytes = reinterpret_cast<const char*>(data);
    size_t at = encoding == MenuEncoding::Utf8WithMark ? 3 : 0;
    int number = 1;
    for (;;) {
        const size_t start = at;
        while (at < size && !IsTerminator(bytes[at])) {
            ++at;
        }
        const Text raw(bytes + start, at - start);
        const size_t first = raw.find_first_not_of(' ');
        if (first != Text::npos) {
            const Text kept = raw.substr(first, raw.find_last_not_of(' ') - first + 1);
            lines.push_back(encoding == MenuEncoding::Ansi ? AnsiToUtf8(kept) : kept);
            origins.push_back({number, static_cast<int>(first) + 1});
        }
        LineTerminator end = LineTerminator::EndOfData;
        if (at < size) {
            end = bytes[at] == '\n'                        ? LineTerminator::Lf
                  : bytes[at] == '\0'                      ? LineTerminator::Nul
                  : at + 1 < size && bytes[at + 1] == '\n' ? LineTerminator::CrLf
                                                           : LineTerminator::LoneCr;
        }
        linesRead.push_back({static_cast<uint32_t>(start), static_cast<uint32_t>(at - start), end});
        at += end == LineTerminator::CrLf ? 2 : 1;
        ++number;
        if (end == LineTerminator::EndOfData || at >= size) {
            break;
        }
    }
}

void CheckLines(const MenuLineList& lines) {
    for (const Text& line : lines) {
        Require(!line.empty(), "lines are non-empty");
        Require(line.front() != ' ' && line.back() != ' ', "lines are trimmed");
        Require(line.find_first_of(Text("\r\n\0", 3)) == Text::npos, "lines hold no CR, LF or NUL");
    }
}

void CheckLineKinds(const MenuLineList& lines) {
    for (const Text& line : lines) {
        const MenuLineParts parts = ClassifyMenuLine(line);
        switch (parts.Kind) {
            case MenuLineKind::Separator:
                Require(line == "---" && parts.Text.empty(), "a separator is exactly ---");
                break;
            case MenuLineKind::SubmenuOpen:
                Require(line[0] == '>' && parts.Text == line.substr(1),
                        "a submenu's title is the line after its >");
                break;
            case MenuLineKind::SubmenuClose:
                Require(line[0] == '<' && parts.Text.empty(), "a close line starts with <");
                break;
            case MenuLineKind::Item:
                Require(line != "---" && line[0] != '>' && line[0] != '<',
                        "an item is no other kind");
                Require(parts.Text == line.substr(0, line.find('=')),
                        "an item's label is the line before its first =");
                break;
        }
    }
}

void CheckShape(const MenuLineList& lines) {
    std::vector<int> menuAfter;
    const std::vector<MenuStep> steps = ShapePopupMenu(lines, &menuAfter);
    Require(steps == ShapePopupMenu(lines), "asking for the menus after each line changes nothing");
    Require(menuAfter.size() == lines.size(), "one current menu for each line");
    int menus = 1;
    int lastItem = 0;
    int lastLine = 0;
    size_t items = 0;
    for (const MenuStep& step : steps) {
        Require(step.Menu >= 0 && step.Menu < menus, "every step lands in an existing menu");
        Require(step.Line > lastLine && step.Line <= static_cast<int>(lines.size()),
                "steps name rising lines");
        lastLine = step.Line;
        const MenuLineKind kind = ClassifyMenuLine(lines[static_cast<size_t>(step.Line) - 1]).Kind;
        const MenuLineKind expected = step.Kind == MenuStepKind::Item ? MenuLineKind::Item
                                      : step.Kind == MenuStepKind::Submenu
                                          ? MenuLineKind::SubmenuOpen
                                          : MenuLineKind::Separator;
        Require(kind == expected, "a step's line is of the step's kind");
        Require(step.Kind != MenuStepKind::Item || step.Line == step.CommandId,
                "an item's line is its identifier");
        Require(step.Menu == (step.Line == 1 ? 0 : menuAfter[static_cast<size_t>(step.Line) - 2]),
                "a step goes into the menu current before its line");
        Require(step.Kind != MenuStepKind::Submenu ||
                    menuAfter[static_cast<size_t>(step.Line) - 1] == menus,
                "the menu a submenu line makes is current after it");
        if (step.Kind == MenuStepKind::Submenu) {
            ++menus;
        } else if (step.Kind == MenuStepKind::Item) {
            Require(step.CommandId > lastItem && step.CommandId <= static_cast<int>(lines.size()),
                    "item ids rise and name a line");
            lastItem = step.CommandId;
            ++items;
            const MenuLineParts parts =
                ClassifyMenuLine(lines[static_cast<size_t>(step.CommandId) - 1]);
            Require(parts.Kind == MenuLineKind::Item && parts.Text == step.Text,
                    "an item's id names its own line");
        } else {
            Require(step.CommandId == 0 && step.Text.empty(), "a separator carries nothing");
        }
    }
    size_t itemLines = 0;
    for (const Text& line : lines) {
        itemLines += ClassifyMenuLine(line).Kind == MenuLineKind::Item ? 1 : 0;
    }
    Require(items == itemLines, "every item line is in the menu once");
}

// "3:9": where a finding stands.
Text PlaceOf(const Diagnostic& diagnostic) {
    return std::to_string(diagnostic.Line) + ":" + std::to_string(diagnostic.Column);
}

// docs/checks.md, QP004: of a code's findings the first 20 in the file are shown and the rest
// counted in one note at the last of them. `shown` is what popcheck shows, `every` what it
// shows with --all. The unknown and empty tokens beyond ten in a script are held back by a
// limit of their own (QP200), which --all lifts too, so their codes are left out here.
void CheckHeldFindings(const std::vector<Diagnostic>& shown, const std::vector<Diagnostic>& every) {
    for (const CheckRow& row : kChecks) {
        if (row.Check == Check::MoreFindings || row.Check == Check::MoreTokenFindings ||
            row.Check == Check::UnknownToken || row.Check == Check::EmptyToken) {
            continue;
        }
        std::vector<Text> all;
        for (const Diagnostic& diagnostic : every) {
            if (diagnostic.Check == row.Check) {
                all.push_back(PlaceOf(diagnostic));
            }
        }
        std::vector<Text> kept;
        std::vector<Text> notes;
        for (const Diagnostic& diagnostic : shown) {
            if (diagnostic.Check == row.Check) {
                kept.push_back(PlaceOf(diagnostic));
            } else if (diagnostic.Check == Check::MoreFindings &&
                       diagnostic.Message.find(Text("of ") + row.Code + " ") != Text::npos) {
                notes.push_back(PlaceOf(diagnostic));
            }
        }
        const size_t first = std::min<size_t>(all.size(), 20);
        Require(kept == std::vector<Text>(all.begin(), all.begin() + first),
                "the findings of a code shown are the first 20 in the file");
        Require(notes == (all.size() > 20 ? std::vector<Text>{all.back()} : std::vector<Text>{}),
                "a code with findings held back has one note, at the last of them");
    }
}

// What popcheck prints of any file: valid UTF-8 once shown, never more than a bounded amount
// per byte of the file, at most 20 findings of one code (and a note for the rest at the last
// of them) unless all are asked for, and the same exit status either way.
void CheckChecker(const Text& bytes) {
    const MenuSource source = ReadMenuSource(bytes);
    size_t printed[2] = {0, 0};
    int status[2] = {0, 0};
    std::vector<Diagnostic> runs[2];
    bool someHeld = false;  // when nothing was held back, every finding is shown already
    for (const bool all : {false, true}) {
        if (all && !someHeld) {
            printed[1] = printed[0];
            status[1] = status[0];
            break;
        }
        CheckOptions options;
        options.All = all;
        runs[all] = CheckMenuSource(source, options);
        const std::vector<Diagnostic>& found = runs[all];
        std::vector<int> perCode(std::size(kChecks), 0);
        for (const Diagnostic& diagnostic : found) {
            const Text out = ShownAsUtf8(FormatDiagnostic("m.pop", diagnostic, true));
            Require(ScanUtf8(out).Valid, "popcheck prints valid UTF-8");
            printed[all] += out.size();
            ++perCode[static_cast<size_t>(diagnostic.Check)];
            someHeld = someHeld || diagnostic.Check == Check::MoreFindings ||
                       diagnostic.Check == Check::MoreTokenFindings;
        }
        status[all] = ExitStatusOf(found);
        for (size_t code = 0; code < perCode.size() && !all; ++code) {
            Require(perCode[code] <= 20 || static_cast<Check>(code) == Check::MoreFindings,
                    "at most 20 findings of one code are shown");
        }
    }
    Require(status[0] == status[1], "the exit status is the same with every finding shown");
    if (someHeld) {
        CheckHeldFindings(runs[0], runs[1]);
    }
    Require(printed[0] <= 4096 + 64 * bytes.size() && printed[1] <= 4096 + 256 * bytes.size(),
            "popcheck prints at most a bounded amount per byte of the file");
    for (const LaunchRules rules : {LaunchRules::Windows, LaunchRules::Linux}) {
        const Text tree =
            ShownAsUtf8(MenuTreeText(source, "m.pop", "m.pop", ProgramFinder(), rules));
        Require(tree.size() <= 4096 + 256 * bytes.size(), "the tree is bounded by the file");
    }
}

// A fixed layout in VkKeyScanExW's format with every shift state and characters it lacks:
// letters on their keys (capitals with Shift), digits plain, a few AltGr characters (é and €
// among them), everything else missing. Scan codes are made up but differ from key to key.
short FakeLayoutKeyOfChar(char32_t ch) {
    if (ch >= 'a' && ch <= 'z') {
        return static_cast<short>(ch - 'a' + 'A');
    }
    if (ch >= 'A' && ch <= 'Z') {
        return static_cast<short>(0x100 | ch);
    }
    if ((ch >= '0' && ch <= '9') || ch == ' ') {
        return static_cast<short>(ch);
    }
    if (ch == '@' || ch == '\\' || ch == 0xE9 || ch == 0x20AC) {
        return static_cast<short>(0x600 | 0x51);
    }
    if (ch == '!' || ch == '=') {
        return static_cast<short>(0x700 | 0x31);  // every modifier at once
    }
    return -1;
}

uint16_t FakeLayoutScanOfKey(uint8_t keyCode) {
    return static_cast<uint16_t>(keyCode ^ 0x5A);
}

// Shift, Ctrl, Alt and right Alt (AltGr), as 0..3; -1 for any other key.
int ModifierIndex(uint8_t keyCode) {
    switch (keyCode) {
        case 0x10:
            return 0;
        case 0x11:
            return 1;
        case 0x12:
            return 2;
        case 0xA5:
            return 3;
        default:
            return -1;
    }
}

// One thing a script types: a virtual key, or a character sent as itself.
struct Typed {
    uint8_t keyCode;
    char32_t character;
    bool operator==(const Typed& other) const {
        return keyCode == other.keyCode && character == other.character;
    }
};

// What a script gives is key events in pairs: every key other than a modifier, and every
// character event, goes down and straight up again; a key event carries its layout's scan
// code and extended flag, a character event no key at all; the script's length bounds the
// count. A script without "{" is plain characters only: each code point types its own key from
// the layout, or itself when the layout has none, and every modifier it needed comes up again.
void CheckKeys(const Text& script) {
    VirtualKeyLookups lookups;
    lookups.KeyScan = FakeLayoutKeyOfChar;
    lookups.ScanCode = FakeLayoutScanOfKey;
    const KeyLayout layout = VirtualKeyLayout(lookups);
    const std::vector<KeyEvent> events = TranslateKeyScript(script, layout);
    Require(events.size() <= 8 * script.size(), "a script's events are bounded by its length");
    std::vector<Typed> typed;
    int modifiersDown[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < events.size(); ++i) {
        const KeyEvent& event = events[i];
        if (event.Character != 0) {
            Require(event.KeyCode == 0 && event.ScanCode == 0 && !event.Extended,
                    "a character event names no key");
        } else {
            Require(event.KeyCode != 0, "every key event names a key");
            Require(event.ScanCode == FakeLayoutScanOfKey(event.KeyCode) &&
                        event.Extended == IsExtendedKey(event.KeyCode),
                    "a key event carries its scan code and extended flag");
        }
        if (event.Character == 0 && ModifierIndex(event.KeyCode) >= 0) {
            modifiersDown[ModifierIndex(event.KeyCode)] +=
                event.Direction == KeyDirection::Press ? 1 : -1;
            continue;
        }
        Require(event.Direction == KeyDirection::Press && i + 1 < events.size() &&
                    events[i + 1].KeyCode == event.KeyCode &&
                    events[i + 1].Character == event.Character &&
                    events[i + 1].Direction == KeyDirection::Release,
                "a key goes down and straight up");
        typed.push_back({event.KeyCode, event.Character});
        ++i;
    }
    if (script.find('{') != Text::npos) {
        return;
    }
    std::vector<Typed> expected;
    for (size_t index = 0; index < script.size();) {
        char32_t codePoint = 0;
        index += static_cast<size_t>(DecodeUtf8(script, index, codePoint));
        const short key = FakeLayoutKeyOfChar(codePoint);
        if (key != -1) {
            expected.push_back({static_cast<uint8_t>(key & 0xFF), 0});
        } else {
            expected.push_back({0, codePoint});
        }
    }
    Require(typed == expected, "each plain character types its layout's key or itself");
    Require(modifiersDown[0] == 0 && modifiersDown[1] == 0 && modifiersDown[2] == 0 &&
                modifiersDown[3] == 0,
            "plain characters leave no modifier down");
}

void CheckActions(const MenuLineList& lines) {
    const Text menuFile = "c:\\menus\\default.pop";
    for (const Text& line : lines) {
        const MenuAction action = DecideMenuAction(line, menuFile);
        const Text text = ActionOfLine(line);
        switch (action.Kind) {
            case MenuActionKind::Edit:
                Require(line.compare(0, 8, "pop-edit") == 0 && action.Parameters == menuFile,
                        "the edit entry opens the menu file");
                break;
            case MenuActionKind::Launch: {
                Require(text[0] == '"', "a launch is quoted");
                // The quoted text loses its first byte (the quote) and its last character.
                size_t lastChar = 0;
                for (size_t index = 0; index < text.size();) {
                    lastChar = index;
                    char32_t codePoint = 0;
                    index += static_cast<size_t>(DecodeUtf8(text, index, codePoint));
                }
                const Text quoted = lastChar <= 1 ? Text() : text.substr(1, lastChar - 1);
                const LaunchSplit split = SplitLaunchText(quoted);
                Require(split.Program + split.Parameters == quoted, "the launch split joins back");
                Require(action.File == split.Program, "the program is the split's first part");
                Require(action.Parameters.empty() || action.Parameters == split.Parameters,
                        "the parameters are the split's second part or none");
                break;
            }
            case MenuActionKind::Keys:
                Require(action.Script == text && (text.empty() || text[0] != '"'),
                        "a script is the unquoted action text");
                CheckKeys(action.Script);
                break;
        }
    }
}

// The whole file's decision equals the one made from its pieces, cut at any line end, and a
// file found to be UTF-8 decodes and encodes back to the same bytes.
void CheckEncoding(const uint8_t* data, size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    const MenuEncoding whole = DecideMenuEncoding(bytes, size);
    const Text text(bytes, size);
    const bool marked = StartsWithUtf8Mark(text);
    Require(marked == (whole == MenuEncoding::Utf8WithMark), "a mark decides alone");
    const size_t body = marked ? 3 : 0;
    const size_t cut = text.find('\n', body + size / 2);
    const size_t split = cut == Text::npos ? size : cut;
    const Utf8Scan joined =
        Utf8ScanJoin(ScanUtf8(bytes + body, split - body), ScanUtf8(bytes + split, size - split));
    Require(DecideMenuEncoding(marked, joined) == whole, "pieces decide as the whole does");

    Text again;
    size_t index = 0;
    while (index < text.size()) {
        char32_t codePoint = 0;
        const int taken = DecodeUtf8(text, index, codePoint);
        Require(taken >= 1 && taken <= 4 && index + static_cast<size_t>(taken) <= text.size(),
                "decoding moves on within the text");
        again += EncodeUtf8(codePoint);
        index += static_cast<size_t>(taken);
    }
    if (ScanUtf8(text).Valid) {
        Require(again == text, "valid UTF-8 decodes and encodes back to itself");
    }
}

bool SameOrigins(const std::vector<MenuLineOrigin>& a, const std::vector<MenuLineOrigin>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].Line != b[i].Line || a[i].Column != b[i].Column) {
            return false;
        }
    }
    return true;
}

bool SameLinesRead(const std::vector<MenuLineRead>& a, const std::vector<MenuLineRead>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].Start != b[i].Start || a[i].Length != b[i].Length || a[i].End != b[i].End) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckEncoding(data, size);

    MemoryBlocks memory{reinterpret_cast<const char*>(data), size, 0};
    LineReader reader = LineReaderOverMemory(memory);
    MenuLineList lines;
    std::vector<MenuLineOrigin> origins;
    std::vector<MenuLineRead> linesRead;
    const MenuEncoding encoding = ReadMenuLines(reader, lines, &origins, &linesRead);
    Require(encoding == DecideMenuEncoding(reinterpret_cast<const char*>(data), size),
            "the reader decides the encoding from the whole file");
    Require(!reader.OverLimit, "a file within the limit is read whole");

    MenuLineList expected;
    std::vector<MenuLineOrigin> expectedOrigins;
    std::vector<MenuLineRead> expectedRead;
    LinesOfWholeBuffer(data, size, encoding, expected, expectedOrigins, expectedRead);
    Require(lines == expected, "the lines are the file's lines");
    Require(SameOrigins(origins, expectedOrigins), "every line knows where it stands");
    Require(SameLinesRead(linesRead, expectedRead),
            "every line read knows where its bytes lie and how it ended");

    UnevenBlocks uneven{data, size, 0, 0};
    LineReader unevenReader;
    LineReaderStart(unevenReader, UnevenRefill, &uneven);
    MenuLineList unevenLines;
    std::vector<MenuLineOrigin> unevenOrigins;
    std::vector<MenuLineRead> unevenRead;
    Require(ReadMenuLines(unevenReader, unevenLines, &unevenOrigins, &unevenRead) == encoding &&
                unevenLines == lines && SameOrigins(unevenOrigins, origins) &&
                SameLinesRead(unevenRead, linesRead),
            "the lines, their origins and the lines read do not depend on the block sizes");

    // A byte limit below the file's size: the reader stops there and says so.
    if (size > 0) {
        const size_t limit = data[size - 1] % (size + 1);
        MemoryBlocks limited{reinterpret_cast<const char*>(data), size, 0};
        LineReader limitedReader = LineReaderOverMemory(limited);
        limitedReader.ByteLimit = limit;
        MenuLineList limitedLines;
        ReadMenuLines(limitedReader, limitedLines);
        Require(limitedReader.OverLimit == (limit < size), "a file over the limit is flagged");
        Require(limitedReader.Taken <= limit, "no byte beyond the limit is read");

        // The same file read as a menu file that the system said was within the limit: it
        // is refused when it turns out larger, and the lines there before stay alone.
        MemoryBlocks grown{reinterpret_cast<const char*>(data), size, 0};
        LineReader grownReader = LineReaderOverMemory(grown);
        grownReader.ByteLimit = limit;
        MenuLineList fileLines = {"before"};
        const bool read = ReadMenuLinesWithinLimit(grownReader, limit, fileLines);
        Require(read == (limit == size), "a menu file is read only when it is within the limit");
        MenuLineList expectedFileLines = {"before"};
        if (read) {
            expectedFileLines.insert(expectedFileLines.end(), lines.begin(), lines.end());
        }
        Require(fileLines == expectedFileLines, "a refused file leaves the lines there before");
    }

    CheckLines(lines);
    CheckLineKinds(lines);
    CheckShape(lines);
    CheckActions(lines);
    CheckChecker(Text(reinterpret_cast<const char*>(data), size));
    return 0;
}
