/*
 * Checks the values exchanged with GNOME Shell: modifier bits coming in, and menu entries and
 * messages going out. Menu lines pass through ShapePopupMenu first and GnomeMenuEntries then
 * flattens the shaped menu into a list, so the menu test covers both steps together. The remaining
 * functions are checked on plain numbers and strings, without a running shell.
 */
#include "system/gnome_shell_front.h"

#include <gtest/gtest.h>

#include "menu/menu_file.h"

namespace {

// Clutter.ModifierType bits, as the shell reports them.
const uint32_t kShift = 1u << 0;
const uint32_t kLock = 1u << 1;
const uint32_t kControl = 1u << 2;
const uint32_t kAlt = 1u << 3;
const uint32_t kNumLock = 1u << 4;
const uint32_t kSuper = 1u << 6;
const uint32_t kLevel3 = 1u << 7;
const uint32_t kButton1 = 1u << 8;

TEST(GnomeModifiersHeld, KeysHeldCountLocksAndButtonsDoNot) {
    // The two answers are independent: Caps Lock with Control gives true for both, while Caps Lock
    // alone must not count as a held key.
    const struct {
        uint32_t modifiers;
        bool held;
        bool capsLock;
    } rows[] = {
        {0, false, false},
        {kShift, true, false},
        {kControl | kAlt, true, false},
        {kSuper, true, false},
        {kLevel3, true, false},
        {1u << 26, true, false},  // Super as a virtual modifier
        {kLock, false, true},
        {kLock | kNumLock, false, true},
        {kNumLock, false, false},
        {kButton1, false, false},
        {kLock | kControl, true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.modifiers);
        EXPECT_EQ(GnomeModifiersHeld(row.modifiers), row.held);
        EXPECT_EQ(CapsLockIsOn(row.modifiers), row.capsLock);
    }
}

// CommandId is the one-based position of the menu line, and lines without a command use up a
// number too: "Salt" is the fourth line and gets 4, although it is the first entry of the submenu.
// The "<" line yields no entry but still takes 6, so the next command is 7. Shown is plain text,
// Markup has &, < and > escaped.
TEST(GnomeMenuEntries, CarryKindsNestingIdsAndAccessKeys) {
    MenuLineList lines = {"&Open=a", "---", ">&More",     "Salt && &pepper=b",
                          "Ж&ук=c",  "<",   "a<b> p&p=d", "Tail&=e"};
    const std::vector<GnomeMenuEntry> entries = GnomeMenuEntries(ShapePopupMenu(lines));
    const std::vector<GnomeMenuEntry> expected = {
        {0, 0, 1, "Open", "<u>O</u>pen", "O"},
        {1, 0, 0, "", "", ""},
        {2, 0, 0, "More", "<u>M</u>ore", "M"},
        {0, 1, 4, "Salt & pepper", "Salt &amp; <u>p</u>epper", "p"},
        {0, 1, 5, "Жук", "Ж<u>у</u>к", "у"},
        {0, 0, 7, "a<b> pp", "a&lt;b&gt; p<u>p</u>", "p"},
        {0, 0, 8, "Tail", "Tail", ""},
    };
    // A fatal check, because the loop indexes both lists by the size of the first.
    ASSERT_EQ(entries.size(), expected.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i].Kind, expected[i].Kind);
        EXPECT_EQ(entries[i].Menu, expected[i].Menu);
        EXPECT_EQ(entries[i].CommandId, expected[i].CommandId);
        EXPECT_EQ(entries[i].Shown, expected[i].Shown);
        EXPECT_EQ(entries[i].Markup, expected[i].Markup);
        EXPECT_EQ(entries[i].AccessKey, expected[i].AccessKey);
    }
}

// Either name is enough, but it has to match as a whole: "terminal-ish" and "not.a.Terminal" both
// fail.
TEST(PastesWithShift, TerminalsByClassOrAppIdIgnoringCase) {
    const struct {
        const char* wmClass;
        const char* appId;
        bool shift;
    } rows[] = {
        {"gnome-terminal-server", "org.gnome.Terminal", true},
        {"", "org.gnome.Console", true},
        {"kgx", "", true},
        {"XTerm", "", true},
        {"foot", "", true},
        {"org.gnome.gedit", "org.gnome.gedit", false},
        {"qp_keylog", "", false},
        {"", "", false},
        {"terminal-ish", "not.a.Terminal", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.wmClass);
        EXPECT_EQ(PastesWithShift(row.wmClass, row.appId), row.shift);
    }
}

// Only the parts a user must act on are searched for, so the wording around them can change.
// Neither of the two program paths contains the other, so each search proves its own path is
// there.
TEST(GnomeMessages, SayHowToTurnTheExtensionOnAndWhoIsAllowed) {
    const Text missing = GnomeExtensionMissingMessage();
    EXPECT_NE(missing.find("gnome-extensions enable quickpick@quickpick.org"), Text::npos);
    EXPECT_NE(missing.find("log in again"), Text::npos);
    const Text refused = GnomeCallerRefusedMessage("/home/me/build/quickpick");
    EXPECT_NE(refused.find("/usr/lib/quickpick/quickpick"), Text::npos);
    EXPECT_NE(refused.find("/home/me/build/quickpick"), Text::npos);
}

}  // namespace
