#include "launcher/menu_choice.h"

#include <gtest/gtest.h>

namespace {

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

TEST(MenuChoiceTest, MenuFileLiesInTheProgramDirectory) {
    EXPECT_EQ(MenuFilePathOf("c:\\tools\\", "notepad"), "c:\\tools\\notepad.pop");
    EXPECT_EQ(MenuFilePathOf("c:\\tools\\", kDefaultAppName), "c:\\tools\\default.pop");
    EXPECT_EQ(MenuFilePathOf("", ""), ".pop");
}

}  // namespace
