// BuildPopupMenu read back from the real menu handles: item count, types, identifiers, texts,
// states and submenus, level by level.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "menu/popup_menu_win32.h"
#include "sequence_match.h"
#include "support/win32_test_support.h"
#include "text/wide_win32.h"

namespace {

// One line per entry, indented two spaces per level:
//   item 2 "&Open"  |  separator FFFFFFFF  |  popup "&Phrases"
// Anything beyond plain text (a state, a type flag, a bitmap) is added to the line, as is a
// text that GetMenuStringA reads differently.
void Describe(HMENU menu, const std::string& indent, std::vector<std::string>& lines) {
    // An invalid handle gives a count of -1, so the loop does not run and the menu reads as one
    // without entries; most tests therefore check the handle before they compare.
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        char text[256] = "";
        MENUITEMINFOA info{};
        // GetMenuItemInfoA refuses a structure whose size is not filled in.
        info.cbSize = sizeof info;
        // The separate FTYPE, STRING and BITMAP flags are used because the older MIIM_TYPE cannot
        // be combined with them.
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE | MIIM_SUBMENU | MIIM_STRING | MIIM_BITMAP;
        info.dwTypeData = text;
        // The call overwrites this with the length of the text, so it has to hold the buffer size
        // again for each entry; building the structure inside the loop sees to that.
        info.cch = sizeof text;
        // TRUE looks the entry up by position, the only way to reach every one: separators share
        // one identifier.
        if (!GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info)) {
            // The placeholder keeps the entry's place in the list, so a failed read shows as a
            // mismatch there instead of going unnoticed.
            lines.push_back(indent + "(unreadable)");
            continue;
        }
        // Starts empty, so a failed second reading compares as an empty text and is reported below
        // for an entry that has one.
        char byPosition[256] = "";
        GetMenuStringA(menu, static_cast<UINT>(i), byPosition, sizeof byPosition, MF_BYPOSITION);

        std::string line = indent;
        char number[32];
        if (info.fType & MFT_SEPARATOR) {
            std::snprintf(number, sizeof number, "separator %lX",
                          static_cast<unsigned long>(info.wID));
            line += number;
        } else if (info.hSubMenu != nullptr) {
            // The identifier of a popup is left out of its line, so comparing lines says nothing
            // about it.
            line += "popup \"" + std::string(text) + "\"";
        } else {
            std::snprintf(number, sizeof number, "item %u", info.wID);
            line += number + std::string(" \"") + text + "\"";
        }
        if (std::string(byPosition) != text) {
            line += " (GetMenuStringA: \"" + std::string(byPosition) + "\")";
        }
        // MFT_STRING is zero, so once the separator bit is masked out, whatever remains is a flag
        // a plain text entry does not have.
        const UINT otherTypes = info.fType & ~static_cast<UINT>(MFT_SEPARATOR);
        if (otherTypes != MFT_STRING) {
            std::snprintf(number, sizeof number, " type %X", otherTypes);
            line += number;
        }
        // Wine keeps separators grayed; only choosable entries must be plain.
        if (!(info.fType & MFT_SEPARATOR) && info.fState != MFS_ENABLED) {
            // MFS_ENABLED is zero as well, so a grayed, checked, highlighted or default entry gets
            // its state bits printed here.
            std::snprintf(number, sizeof number, " state %X", info.fState);
            line += number;
        }
        if (info.hbmpItem != nullptr) {
            line += " bitmap";
        }
        // Added before the recursion, so a popup's line comes directly ahead of its own entries
        // and the whole menu is listed depth first.
        lines.push_back(line);
        if (info.hSubMenu != nullptr) {
            Describe(info.hSubMenu, indent + "  ", lines);
        }
    }
}

std::vector<std::string> Described(HMENU menu) {
    std::vector<std::string> lines;
    Describe(menu, "", lines);
    return lines;
}

TEST(BuildPopupMenu, EveryLineKindReadsBackFromTheMenu) {
    // An entry's identifier is its line's position counted from 1, and lines that make no item
    // count too: "Greeting" follows four other lines and becomes item 5.
    const MenuLineList lines = {
        "<",                      // 1: nothing open, does nothing
        "&Open=\"notepad.exe\"",  // 2
        "---",                    // 3
        ">&Phrases",              // 4
        "Greeting=hello{ENTER}",  // 5
        ">Deeper",                // 6
        "Inner=x",                // 7
        "<",                      // 8
        "---",                    // 9
        "Sign-off=Best regards",  // 10
        "<",                      // 11
        ">Empty",                 // 12
        "<",                      // 13
        "Tab\tlabel=a=b",         // 14: a tab right-aligns what follows it, as the system does
        "pop-edit",               // 15
        "Go=1",                   // 16
        "Go=2",                   // 17
        "----",                   // 18: not a separator
        ">Unclosed",              // 19
        "last=z",                 // 20
        "=nolabel",               // 21: an empty label
    };
    HMENU menu = BuildPopupMenu(lines);
    ASSERT_TRUE(IsMenu(menu));
    EXPECT_TRUE(SequenceMatches(Described(menu),
                                {
                                    "item 2 \"&Open\"",
                                    "separator FFFFFFFF",
                                    "popup \"&Phrases\"",
                                    "  item 5 \"Greeting\"",
                                    "  popup \"Deeper\"",
                                    "    item 7 \"Inner\"",
                                    "  separator FFFFFFFF",
                                    "  item 10 \"Sign-off\"",
                                    "popup \"Empty\"",
                                    "item 14 \"Tab\tlabel\"",
                                    "item 15 \"pop-edit\"",
                                    "item 16 \"Go\"",
                                    "item 17 \"Go\"",
                                    "item 18 \"----\"",
                                    "popup \"Unclosed\"",
                                    "  item 20 \"last\"",
                                    "  item 21 \"\"",
                                },
                                "entry"));
    // The entries are found by their identifiers too, inside submenus as well.
    char text[64] = "";
    // Item 7 lies two submenus down, so finding it from the top menu shows that the lookup by
    // identifier descends.
    EXPECT_GT(GetMenuStringA(menu, 7, text, sizeof text, MF_BYCOMMAND), 0);
    EXPECT_STREQ(text, "Inner");
    EXPECT_EQ(GetMenuState(menu, 4, MF_BYCOMMAND), static_cast<UINT>(-1));  // a submenu line
    // Destroys the submenus too, so they need no calls of their own.
    DestroyMenu(menu);
}

TEST(BuildPopupMenu, EmptyAndSeparatorOnlyMenus) {
    const struct {
        const char* what;
        MenuLineList lines;
        std::vector<std::string> entries;
    } cases[] = {
        {"no lines", {}, {}},
        {"close lines only", {"<", "<"}, {}},
        {"separators only", {"---", "---"}, {"separator FFFFFFFF", "separator FFFFFFFF"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HMENU menu = BuildPopupMenu(c.lines);
        // A list without entries still has to give a real, empty menu rather than a null handle.
        ASSERT_TRUE(IsMenu(menu));
        EXPECT_TRUE(SequenceMatches(Described(menu), c.entries, "entry"));
        DestroyMenu(menu);
    }
}

TEST(BuildPopupMenu, NestsSixtyFourDeepAndPutsDeeperEntriesInTheInnermost) {
    MenuLineList lines;
    // Two levels more than are nested: L65 and L66 add no entry, yet each still needs its own "<"
    // below, or "up" would land at the wrong level.
    for (int i = 1; i <= 66; ++i) {
        lines.push_back(">L" + std::to_string(i));
    }
    lines.push_back("deep=1");  // 67
    lines.push_back("<");       // closes L66, which made nothing
    lines.push_back("<");       // closes L65, which made nothing
    lines.push_back("<");       // closes L64
    lines.push_back("up=1");    // 71: in L63
    HMENU menu = BuildPopupMenu(lines);

    std::vector<std::string> expected;
    std::string indent;
    for (int i = 1; i <= 64; ++i) {
        expected.push_back(indent + "popup \"L" + std::to_string(i) + "\"");
        indent += "  ";
    }
    // The indent has grown to 64 levels, 128 spaces, which puts "deep" inside L64, the innermost
    // popup made.
    expected.push_back(indent + "item 67 \"deep\"");
    expected.push_back(std::string(2 * 63, ' ') + "item 71 \"up\"");
    EXPECT_TRUE(SequenceMatches(Described(menu), expected, "entry"));
    DestroyMenu(menu);
}

// Labels and titles reach the menu as UTF-16, every character whole, whatever the ANSI code
// page holds.
TEST(BuildPopupMenu, ShowsEveryCharacterOfLabelsAndTitles) {
    const struct {
        const char* name;
        Text label;  // UTF-8
    } cases[] = {
        {"e acute and euro", "Caf\xC3\xA9 5 \xE2\x82\xAC"},
        {"em dash", "a \xE2\x80\x94 b"},
        {"Cyrillic with an access key", "&\xD0\x96\xD1\x83\xD0\xBA"},
        {"emoji beyond U+FFFF", "smile \xF0\x9F\x98\x80!"},
        {"plain ASCII", "&Open"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same label is used once as an item and once as a submenu title; none of the labels
        // contains "=", which would cut the item's text short.
        const MenuLineList lines = {c.label + "=x", ">" + c.label, "inner=y", "<"};
        HMENU menu = BuildPopupMenu(lines);
        ASSERT_EQ(GetMenuItemCount(menu), 2);
        wchar_t text[256] = L"";
        // The size is given in UTF-16 units, not bytes, and so is the length returned: the emoji
        // label is 11 bytes of UTF-8 but 9 units, as the emoji takes two.
        const int itemLength = GetMenuStringW(
            menu, 0, text, static_cast<int>(sizeof text / sizeof text[0]), MF_BYPOSITION);
        EXPECT_EQ(Narrow(text, static_cast<size_t>(itemLength)), c.label) << "item";
        EXPECT_EQ(GetMenuItemID(menu, 0), 1u);
        const int titleLength = GetMenuStringW(
            menu, 1, text, static_cast<int>(sizeof text / sizeof text[0]), MF_BYPOSITION);
        EXPECT_EQ(Narrow(text, static_cast<size_t>(titleLength)), c.label) << "submenu title";
        // GetSubMenu gives null for an entry that opens nothing, so this tells a real popup from
        // an item with the same text.
        EXPECT_NE(GetSubMenu(menu, 1), nullptr);
        DestroyMenu(menu);
    }
}

}  // namespace
