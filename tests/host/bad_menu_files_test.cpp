// Menu files of random bytes through everything the program does with a file before it
// touches the system: line reading, line kinds, the menu's shape, the action of every item
// and the keys of every script. Nothing may crash (the sanitizers watch) and the results must
// hold together, whatever the file holds.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "keys/key_script.h"
#include "actions/menu_action.h"
#include "keys/virtual_keys.h"
#include "menu/line_reader.h"
#include "menu/menu_file.h"
#include "menu/menu_shape.h"
#include "text/utf8.h"

namespace {

// Bytes biased towards the ones that mean something in a menu file.
Text RandomMenuFile(std::mt19937& random, size_t size) {
    static const char kMeaningful[] = "\r\n\0 \t-><={}\".\\/&";
    std::uniform_int_distribution<int> pick(0, 3);
    std::uniform_int_distribution<int> anyByte(0, 255);
    std::uniform_int_distribution<size_t> meaningful(0, sizeof kMeaningful - 1);
    Text file;
    for (size_t i = 0; i < size; ++i) {
        file += pick(random) == 0 ? static_cast<char>(anyByte(random))
                                  : kMeaningful[meaningful(random)];
    }
    return file;
}

// A layout with every shift state and some characters it cannot type.
short AnyKeyScan(char32_t ch) {
    return static_cast<short>(ch % 7 == 0 ? -1 : ((ch % 8) << 8) | (ch & 0xFF));
}

const KeyLayout AnyLayout = VirtualKeyLayout({AnyKeyScan, nullptr, nullptr});

TEST(BadMenuFiles, RandomFilesGiveAConsistentMenuAndActions) {
    std::mt19937 random(20261222);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        const Text file = RandomMenuFile(random, static_cast<size_t>(round) * 37);
        MemoryBlocks memory{file.data(), file.size(), 0};
        LineReader reader = LineReaderOverMemory(memory);
        MenuLineList lines;
        std::vector<MenuLineOrigin> origins;
        const MenuEncoding encoding = ReadMenuLines(reader, lines, &origins);

        // Every line is kept text, in UTF-8 unless the file said UTF-8 with a mark, and the
        // origins climb through the file.
        ASSERT_EQ(origins.size(), lines.size());
        for (size_t k = 0; k < lines.size(); ++k) {
            const Text& line = lines[k];
            ASSERT_FALSE(line.empty());
            ASSERT_EQ(line.find('\0'), Text::npos);
            ASSERT_NE(line.front(), ' ');
            ASSERT_NE(line.back(), ' ');
            if (encoding != MenuEncoding::Utf8WithMark) {
                ASSERT_TRUE(ScanUtf8(line).Valid) << k;
            }
            ASSERT_GE(origins[k].Column, 1);
            if (k > 0) {
                ASSERT_GT(origins[k].Line, origins[k - 1].Line);
            }
        }

        // Every step goes to a menu that exists by then, and every item names its own line.
        int menus = 1;
        for (const MenuStep& step : ShapePopupMenu(lines)) {
            ASSERT_GE(step.Menu, 0);
            ASSERT_LT(step.Menu, menus);
            if (step.Kind == MenuStepKind::Submenu) {
                ++menus;
            } else if (step.Kind == MenuStepKind::Item) {
                ASSERT_GE(step.CommandId, 1);
                ASSERT_LE(step.CommandId, static_cast<int>(lines.size()));
                const Text& line = lines[static_cast<size_t>(step.CommandId) - 1];
                ASSERT_EQ(ClassifyMenuLine(line).Kind, MenuLineKind::Item);
            }
        }

        for (const Text& line : lines) {
            const MenuAction action = DecideMenuAction(line, "c:\\menus\\default.pop");
            if (action.Kind == MenuActionKind::Keys) {
                TranslateKeyScript(action.Script, AnyLayout);
            }
        }
    }
}

TEST(BadMenuFiles, ScriptsOfBracesOnlyEndWithEveryKeyReleased) {
    struct Case {
        Text script;
        bool typesSomething;
    } const cases[] = {
        {Text(20000, '{'), true},        // never closed: all typed
        {Text(20000, '}'), true},        // plain characters
        {"{" + Text(5000, 'x'), true},   // never closed
        {Text(3000, '{') + "}", false},  // one unknown token of 2,999 braces
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script.substr(0, 8) + "... " + std::to_string(c.script.size()));
        const std::vector<KeyEvent> events = TranslateKeyScript(c.script, AnyLayout);
        EXPECT_EQ(!events.empty(), c.typesSomething);
        size_t presses = 0;
        for (const KeyEvent& event : events) {
            presses += event.Direction == KeyDirection::Press ? 1 : 0;
        }
        EXPECT_EQ(presses * 2, events.size());
    }
}

}  // namespace
