/*
 * Checks how a program's image path leads to the menu file that serves it. AppNameOfImagePath
 * gives a name, MenuFilePathOf turns a name into a path, and ChooseMenuFile walks a list of names
 * and asks a callback for the size of each file. The callback here answers from a map and notes
 * what it was asked, so the order and the number of questions are tested along with the result.
 */
#include "menu/menu_choice.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "sequence_match.h"

namespace {

// Both kinds of slash end a folder. The first dot of the file name counts, not the last, so
// my.editor.exe gives "my"; a path that ends in a slash has no file name and gives an empty one.
TEST(MenuChoiceTest, AppNameIsTheLoweredFileNameUpToItsFirstDot) {
    const struct {
        Text imagePath;
        Text expected;
    } rows[] = {
        {"\\device\\harddiskvolume2\\windows\\notepad.exe", "notepad"},
        {"D:\\Apps\\Editor\\EDITOR.EXE", "editor"},
        {"d:\\apps\\my.editor.exe", "my"},
        {"c:/tools/app.exe", "app"},
        {"c:\\dir\\", ""},
        {"", ""},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(AppNameOfImagePath(row.imagePath), row.expected) << row.imagePath;
    }
}

// Directory, name and ".pop" are simply joined. No separator is put in, so the directory must
// bring its own trailing backslash.
TEST(MenuChoiceTest, MenuFileLiesInTheProgramDirectory) {
    EXPECT_EQ(MenuFilePathOf("c:\\tools\\", "notepad"), "c:\\tools\\notepad.pop");
    EXPECT_EQ(MenuFilePathOf("c:\\tools\\", kDefaultAppName), "c:\\tools\\default.pop");
    EXPECT_EQ(MenuFilePathOf("", ""), ".pop");
}

// The walk over the candidate names, with the size answer of each path that was asked and the
// paths asked in order: the first name whose file is there wins, a name with no file gives way
// to the next, and the last is taken without a question.
TEST(MenuChoiceTest, TakesTheFirstCandidateWhoseFileIsThereAndTheLastOtherwise) {
    const Text dir = "c:\\q\\";
    const struct {
        const char* what;
        std::vector<Text> names;
        std::map<Text, int64_t> sizes;  // a path missing here does not exist (-1)
        Text appName;
        std::vector<Text> asked;
    } rows[] = {
        {"own file", {"notepad", "default"}, {{"notepad", 10}}, "notepad", {"notepad"}},
        {"own file empty: an empty menu",
         {"notepad", "default"},
         {{"notepad", 0}},
         "notepad",
         {"notepad"}},
        {"own name a folder: taken, reading fails later",
         {"notepad", "default"},
         {{"notepad", -2}, {"default", 10}},
         "notepad",
         {"notepad"}},
        {"no own file: the default",
         {"notepad", "default"},
         {{"default", 10}},
         "default",
         {"notepad"}},
        {"nothing there: the default all the same",
         {"notepad", "default"},
         {},
         "default",
         {"notepad"}},
        {"three names, the second there",
         {"python3", "myapp", "default"},
         {{"myapp", 3}},
         "myapp",
         {"python3", "myapp"}},
        {"three names, none there",
         {"python3", "myapp", "default"},
         {},
         "default",
         {"python3", "myapp"}},
        {"three names, the first a folder",
         {"python3", "myapp", "default"},
         {{"python3", -2}, {"myapp", 3}},
         "python3",
         {"python3"}},
        {"one name only", {"default"}, {}, "default", {}},
        {"an empty name is a name like any other", {"", "default"}, {{"", 1}}, "", {""}},
        {"no names", {}, {}, "", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<Text> asked;
        const MenuFileChoice choice =
            ChooseMenuFile(dir, row.names, [&](const Text& path) -> int64_t {
                // Takes the name back out of the path by removing the directory and the four
                // characters of ".pop": c:\q\notepad.pop has 16 characters, and 16 - 5 - 4 leaves
                // the 7 of "notepad".
                const Text name = path.substr(dir.size(), path.size() - dir.size() - 4);
                asked.push_back(name);
                const auto found = row.sizes.find(name);
                return found == row.sizes.end() ? -1 : found->second;
            });
        EXPECT_EQ(choice.AppName, row.appName);
        // An empty list gives an empty path, which differs from the path of an empty name,
        // c:\q\.pop.
        EXPECT_EQ(choice.Path, row.names.empty() ? Text() : dir + row.appName + ".pop");
        // The result alone would not show a needless question, such as one about the last name or
        // about names after the chosen one.
        EXPECT_TRUE(SequenceMatches(asked, row.asked, "name asked"));
    }
}

}  // namespace
