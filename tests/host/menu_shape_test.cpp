/*
 * Feeds lists of menu file lines to the shaping function and compares the flat list of steps it
 * returns, each step naming the menu it is added to. Menu 0 is the top level, a '>' line makes the
 * next menu number and moves into it, and a '<' line moves back to the menu around it. Long
 * nestings come from a matching pair of helpers, one writing the lines and one the steps. The
 * current menu after each line is checked as well, since closes leave no step of their own.
 */
#include "menu/menu_shape.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// Printed by GoogleTest when a step list differs.
void PrintTo(const MenuStep& step, std::ostream* out) {
    // Indexed by the numeric value of MenuStepKind, so the names must stand in the order of the
    // enumerators; a kind added without a name here would read past the array.
    const char* kinds[] = {"Item", "Separator", "Submenu"};
    *out << kinds[static_cast<int>(step.Kind)] << "(menu " << step.Menu << ", id " << step.CommandId
         << ", \"" << step.Text << "\", line " << step.Line << ")";
}

namespace {

// One number serves as both id and line, because an entry's command id is the number of its line,
// counted from 1.
MenuStep Item(int menu, int commandId, const Text& label) {
    MenuStep step;
    step.Kind = MenuStepKind::Item;
    step.Menu = menu;
    step.CommandId = commandId;
    step.Text = label;
    step.Line = commandId;
    return step;
}

MenuStep Separator(int menu, int line) {
    MenuStep step;
    step.Kind = MenuStepKind::Separator;
    step.Menu = menu;
    step.Line = line;
    return step;
}

// `menu` is the menu that holds the title, not the one it opens; the new menu's number shows only
// in the steps added to it.
MenuStep Submenu(int menu, int line, const Text& title) {
    MenuStep step;
    step.Kind = MenuStepKind::Submenu;
    step.Menu = menu;
    step.Line = line;
    step.Text = title;
    return step;
}

using Steps = std::vector<MenuStep>;

// Lines that make no entry use up numbers too, so the ids here run 2, 4, 6. The label is the part
// before '='.
TEST(ShapePopupMenu, ExampleFileGivesIdentifiersWithGaps) {
    const MenuLineList lines = {
        ">Phrases", "Greeting=hello{ENTER}", "---", "Sign-off=Best regards", "<", "pop-edit"};
    EXPECT_EQ(ShapePopupMenu(lines),
              (Steps{Submenu(0, 1, "Phrases"), Item(1, 2, "Greeting"), Separator(1, 3),
                     Item(1, 4, "Sign-off"), Item(0, 6, "pop-edit")}));
}

// A closed menu's number is not used again: after ">A", "<", ">B" the entry x lands in menu 2,
// though only one submenu is open. A line that merely begins with '<', such as "<x", is a close
// line too, while a separator has to be "---" exactly.
TEST(ShapePopupMenu, NestingAndStrayLines) {
    const struct {
        const char* what;
        MenuLineList lines;
        Steps steps;
    } cases[] = {
        {"empty file", {}, {}},
        {"separators only", {"---", "---"}, {Separator(0, 1), Separator(0, 2)}},
        {"close line at the top level does nothing",
         {"<", "a=1", ">S", "b=2", "<", "<x", "c=3"},
         {Item(0, 2, "a"), Submenu(0, 3, "S"), Item(1, 4, "b"), Item(0, 7, "c")}},
        {"opened and closed at once: an empty submenu",
         {">Empty", "<", "a"},
         {Submenu(0, 1, "Empty"), Item(0, 3, "a")}},
        {"never closed: every later entry stays inside",
         {"a", ">S", "b", "---", "c"},
         {Item(0, 1, "a"), Submenu(0, 2, "S"), Item(1, 3, "b"), Separator(1, 4), Item(1, 5, "c")}},
        {"submenus nest and each close returns one level",
         {">A", ">B", "b=1", "<", "a=2", ">C", "c", "<", "<", "top"},
         {Submenu(0, 1, "A"), Submenu(1, 2, "B"), Item(2, 3, "b"), Item(1, 5, "a"),
          Submenu(1, 6, "C"), Item(3, 7, "c"), Item(0, 10, "top")}},
        {"menus are numbered in the order they are made, siblings too",
         {">A", "<", ">B", "x", "<", ">C", "y"},
         {Submenu(0, 1, "A"), Submenu(0, 3, "B"), Item(2, 4, "x"), Submenu(0, 6, "C"),
          Item(3, 7, "y")}},
        {"same label twice: two entries", {"Go=1", "Go=2"}, {Item(0, 1, "Go"), Item(0, 2, "Go")}},
        {"texts as they stand, an empty title and an empty label included",
         {">", "&File=x", "=y", "\t", ">&Sub menu"},
         {Submenu(0, 1, ""), Item(1, 2, "&File"), Item(1, 3, ""), Item(1, 4, "\t"),
          Submenu(1, 5, "&Sub menu")}},
        {"kinds are exact: near-separators are items",
         {"----", "--- x", "-- -"},
         {Item(0, 1, "----"), Item(0, 2, "--- x"), Item(0, 3, "-- -")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ShapePopupMenu(c.lines), c.steps);
    }
}

// Opens `count` nested submenus titled "L1".."Lcount": lines 1..count, menus 1..count.
MenuLineList OpenLevels(int count) {
    MenuLineList lines;
    for (int i = 1; i <= count; ++i) {
        lines.push_back(">L" + std::to_string(i));
    }
    return lines;
}

// The steps expected for OpenLevels(count): submenu i is made at line i inside menu i - 1, so L1
// sits in menu 0.
Steps OpenedLevels(int count) {
    Steps steps;
    for (int i = 1; i <= count; ++i) {
        steps.push_back(Submenu(i - 1, i, "L" + std::to_string(i)));
    }
    return steps;
}

TEST(ShapePopupMenu, SixtyFourLevelsNestFully) {
    MenuLineList lines = OpenLevels(kSubmenuStackSize);
    lines.push_back("deep");
    Steps steps = OpenedLevels(kSubmenuStackSize);
    steps.push_back(Item(kSubmenuStackSize, kSubmenuStackSize + 1, "deep"));
    // 64 closes come all the way back out.
    for (int i = 0; i < kSubmenuStackSize; ++i) {
        lines.push_back("<");
    }
    lines.push_back("top");
    steps.push_back(Item(0, 2 * kSubmenuStackSize + 2, "top"));
    EXPECT_EQ(ShapePopupMenu(lines), steps);
}

TEST(ShapePopupMenu, OpenLinesBeyondSixtyFourMakeNothingAndSwallowTheirCloseLines) {
    const int full = kSubmenuStackSize;
    MenuLineList lines = OpenLevels(full);  // lines 1..64, menus 1..64
    Steps steps = OpenedLevels(full);
    lines.insert(lines.end(), {
                                  ">Over1",  // 65: no submenu
                                  "a",       // 66: into the innermost open submenu
                                  ">Over2",  // 67: no submenu
                                  "<",       // 68: closes Over2, nothing changes
                                  "b",       // 69
                                  "<",       // 70: closes Over1, nothing changes
                                  "c",       // 71: still in L64
                                  "<",       // 72: closes L64
                                  "d",       // 73: in L63
                                  ">Again",  // 74: room again: menu 65 inside L63
                                  "e",       // 75
                              });
    // Open lines past the limit take no menu number, so the next menu made after 64 is 65 (full +
    // 1). It sits inside menu 63 (full - 1) because L64 has been closed by then.
    steps.insert(steps.end(), {Item(full, 66, "a"), Item(full, 69, "b"), Item(full, 71, "c"),
                               Item(full - 1, 73, "d"), Submenu(full - 1, 74, "Again"),
                               Item(full + 1, 75, "e")});
    EXPECT_EQ(ShapePopupMenu(lines), steps);
}

TEST(ShapePopupMenu, OverflowThatIsNeverClosedKeepsEveryLaterEntryInside) {
    MenuLineList lines = OpenLevels(kSubmenuStackSize + 3);
    lines.push_back("x");
    Steps steps = OpenedLevels(kSubmenuStackSize);
    steps.push_back(Item(kSubmenuStackSize, kSubmenuStackSize + 4, "x"));
    EXPECT_EQ(ShapePopupMenu(lines), steps);
}

// The menu current after each line: what each kind of line did to the nesting, even the
// lines that make no step.
TEST(ShapePopupMenu, SaysWhichMenuIsCurrentAfterEachLine) {
    const struct {
        const char* what;
        MenuLineList lines;
        // One number for each line, closes included; in "nested" the third line returns to menu 1
        // and the separator leaves it there.
        std::vector<int> menuAfter;
    } cases[] = {
        {"empty file", {}, {}},
        {"open, entry, close", {">A", "x", "<"}, {1, 1, 0}},
        {"a close at the top level changes nothing", {"<", "x"}, {0, 0}},
        {"siblings get menus of their own", {">A", "<", ">B", "<"}, {1, 0, 2, 0}},
        {"nested", {">A", ">B", "<", "---", "<"}, {1, 2, 1, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> menuAfter = {99};  // replaced, not appended to
        ShapePopupMenu(c.lines, &menuAfter);
        EXPECT_EQ(menuAfter, c.menuAfter);
    }
    // Beyond the limit an open line and its close line leave the innermost menu current.
    MenuLineList deep = OpenLevels(kSubmenuStackSize + 1);
    deep.push_back("<");
    std::vector<int> menuAfter;
    ShapePopupMenu(deep, &menuAfter);
    ASSERT_EQ(menuAfter.size(), deep.size());
    EXPECT_EQ(menuAfter[kSubmenuStackSize], kSubmenuStackSize);
    EXPECT_EQ(menuAfter.back(), kSubmenuStackSize);
}

}  // namespace
