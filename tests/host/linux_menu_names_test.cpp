/*
 * Checks, table by table, which menu names are looked for when a window's program and its class or
 * app id are known. The builders give lowered names in order of preference, leave out repeats and
 * end the list with "default". One test hands such a list to ChooseMenuFile, with file sizes taken
 * from its own rows, and so ties the naming to the search that uses it. The last table covers the
 * comparison of a window's machine name with the host's.
 */
#include "menu/linux_menu_names.h"

#include <gtest/gtest.h>

#include "menu/menu_choice.h"

namespace {

using Names = std::vector<Text>;

TEST(LinuxMenuNames, ApplicationThenWindowClassThenDefault) {
    // In the last row the escapes stand in a literal of their own, because \x takes in every hex
    // digit that follows and would swallow the d of "diteur".
    const struct {
        const char* label;
        Text executable, windowClass;
        Names expected;
    } rows[] = {
        {"an interpreted program", "/usr/bin/python3.11", "Meld", {"python3", "meld", "default"}},
        {"a terminal server",
         "/usr/libexec/gnome-terminal-server",
         "Gnome-terminal",
         {"gnome-terminal-server", "gnome-terminal", "default"}},
        {"class the same as the name", "/usr/bin/mousepad", "Mousepad", {"mousepad", "default"}},
        {"dotted class cut at its first dot",
         "/usr/bin/gjs-console",
         "Org.Gnome.Maps",
         {"gjs-console", "org", "default"}},
        {"no class", "/usr/bin/xterm", "", {"xterm", "default"}},
        {"no executable", "", "XTerm", {"xterm", "default"}},
        {"nothing known", "", "", {"default"}},
        {"a replaced executable's name",
         "/usr/lib/firefox-esr/firefox-esr",
         "firefox-esr",
         {"firefox-esr", "default"}},
        {"an application called default", "/opt/default", "Default", {"default"}},
        {"a class that would name a file elsewhere", "/usr/bin/xterm", "a/b", {"xterm", "default"}},
        {"a class of slashes alone", "", "//", {"default"}},
        {"a class lowered as Windows-1252 letters are",
         "/opt/x",
         "\xC3\x89"
         "diteur",
         {"x",
          "\xC3\xA9"
          "diteur",
          "default"}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(LinuxMenuNames(row.executable, row.windowClass), row.expected) << row.label;
    }
}

// The list goes through the same choice as on Windows: the class's menu serves when the
// application has none, and a folder in the application's place stops the search.
TEST(LinuxMenuNames, ChosenByTheSharedRule) {
    const Names names = LinuxMenuNames("/usr/bin/python3.11", "Meld");
    const struct {
        const char* label;
        // The number answers for its path: 0 or more is a file's size, -2 a folder. A path that is
        // not listed gets -1, no such file.
        std::vector<std::pair<Text, int64_t>> files;
        Text expected;
    } rows[] = {
        {"application's file", {{"/c/python3.pop", 10}, {"/c/meld.pop", 10}}, "/c/python3.pop"},
        {"class's file", {{"/c/meld.pop", 10}, {"/c/default.pop", 10}}, "/c/meld.pop"},
        {"empty class file is a menu", {{"/c/meld.pop", 0}}, "/c/meld.pop"},
        {"folder in the application's place",
         {{"/c/python3.pop", -2}, {"/c/meld.pop", 5}},
         "/c/python3.pop"},
        {"default", {}, "/c/default.pop"},
    };
    for (const auto& row : rows) {
        const MenuFileChoice choice = ChooseMenuFile("/c/", names, [&](const Text& path) {
            for (const auto& file : row.files) {
                if (file.first == path) {
                    return file.second;
                }
            }
            // The lambda states no return type, so both returns must have the same one; a bare -1
            // would be an int and clash with file.second.
            return int64_t{-1};
        });
        EXPECT_EQ(choice.Path, row.expected) << row.label;
    }
}

// Unlike a window class, an app id is first tried whole and then by what follows its last dot.
// Each of the two is judged alone: "a/b.c" loses the whole id to its slash but still gives c, and
// "org.example." stays whole while its empty last part is dropped.
TEST(WaylandMenuNames, ApplicationThenAppIdWholeThenItsLastPartThenDefault) {
    const struct {
        const char* label;
        Text executable, appId;
        Names expected;
    } rows[] = {
        {"a reversed domain name",
         "/usr/bin/gnome-text-editor",
         "org.gnome.TextEditor",
         {"gnome-text-editor", "org.gnome.texteditor", "texteditor", "default"}},
        {"a plain app id like the executable", "/usr/bin/foot", "foot", {"foot", "default"}},
        {"no process known", "", "org.example.Sink", {"org.example.sink", "sink", "default"}},
        {"the last part the executable's name",
         "/usr/bin/mousepad",
         "org.xfce.mousepad",
         {"mousepad", "org.xfce.mousepad", "default"}},
        {"an app id ending in a dot", "", "org.example.", {"org.example.", "default"}},
        {"an app id with a slash", "/usr/bin/tool", "a/b.c", {"tool", "c", "default"}},
        {"no app id", "/usr/bin/xterm", "", {"xterm", "default"}},
        {"nothing known", "", "", {"default"}},
        {"an app id called Default", "", "Default", {"default"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(WaylandMenuNames(row.executable, row.appId), row.expected);
    }
}

// Desktop file name and resource class are each tried whole and then by their last part. For
// org.kde.kate the last part and the class both repeat the executable's kate, so only the whole
// name is added.
TEST(KWinMenuNames, ApplicationThenDesktopFileNameThenResourceClassThenDefault) {
    const struct {
        const char* label;
        Text executable, desktopFileName, resourceClass;
        Names expected;
    } rows[] = {
        {"a KDE application",
         "/usr/bin/kate",
         "org.kde.kate",
         "kate",
         {"kate", "org.kde.kate", "default"}},
        {"desktop file and class differ",
         "/usr/bin/python3.11",
         "org.example.Tool",
         "tool-window",
         {"python3", "org.example.tool", "tool", "tool-window", "default"}},
        {"a class with dots, no desktop file",
         "",
         "",
         "org.example.Sink",
         {"org.example.sink", "sink", "default"}},
        {"an X11 window's class", "", "", "Sink", {"sink", "default"}},
        {"nothing known", "", "", "", {"default"}},
        {"both called default", "", "Default", "default", {"default"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(KWinMenuNames(row.executable, row.desktopFileName, row.resourceClass),
                  row.expected);
    }
}

// Case is ignored, and a short name matches a full one on either side. An empty machine name and
// "localhost" count as this machine, while an empty host name does not match "pc". A shared domain
// or a shared beginning is not enough: pc2 is not pc.
TEST(IsThisMachine, TellsAWindowOfAnotherMachineByItsClientMachine) {
    const struct {
        Text machine, host;
        bool expected;
    } rows[] = {
        {"pc", "pc", true},
        {"PC", "pc", true},
        {"pc.example.org", "pc", true},
        {"pc", "pc.example.org", true},
        {"", "pc", true},
        {"localhost", "pc", true},
        {"server", "pc", false},
        {"server.example.org", "pc.example.org", false},
        {"pc2", "pc", false},
        {"pc", "", false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(IsThisMachine(row.machine, row.host), row.expected)
            << "machine '" << row.machine << "', host '" << row.host << "'";
    }
}

}  // namespace
