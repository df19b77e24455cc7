#include "system/desktop_paths.h"

#include <gtest/gtest.h>

namespace {

TEST(MenuFolderOf, TakesAnAbsoluteConfigHomeElseHomeDotConfig) {
    const struct {
        const char* label;
        Text xdgConfigHome, home, expected;
    } rows[] = {
        {"config home set", "/home/a/.cfg", "/home/a", "/home/a/.cfg/quickpick/"},
        {"trailing slashes dropped", "/home/a/.cfg//", "/home/a", "/home/a/.cfg/quickpick/"},
        {"config home unset", "", "/home/a", "/home/a/.config/quickpick/"},
        {"relative config home ignored", "cfg", "/home/a/", "/home/a/.config/quickpick/"},
        {"root as home", "", "/", "/.config/quickpick/"},
        {"nothing absolute", "cfg", "home", ""},
        {"nothing at all", "", "", ""},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(MenuFolderOf(row.xdgConfigHome, row.home), row.expected) << row.label;
    }
}

TEST(LockFilePathOf, UsesTheRuntimeFolderElseAPerUserNameInTheTemporaryFolder) {
    const struct {
        const char* label;
        Text runtimeDir, tmpDir;
        uint32_t userId;
        Text expected;
    } rows[] = {
        {"runtime folder", "/run/user/1000", "/var/tmp", 1000, "/run/user/1000/quickpick.lock"},
        {"runtime folder, trailing slash", "/run/user/7/", "", 7, "/run/user/7/quickpick.lock"},
        {"no runtime folder", "", "", 1000, "/tmp/quickpick-1000.lock"},
        {"relative runtime folder", "run", "", 0, "/tmp/quickpick-0.lock"},
        {"TMPDIR taken", "", "/var/tmp/", 7, "/var/tmp/quickpick-7.lock"},
        {"relative TMPDIR ignored", "", "tmp", 7, "/tmp/quickpick-7.lock"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(LockFilePathOf(row.runtimeDir, row.tmpDir, row.userId), row.expected)
            << row.label;
    }
}

TEST(ExecutablePathOfProcLink, DropsTheMarkOfAReplacedFile) {
    const struct {
        const char* label;
        Text link, expected;
    } rows[] = {
        {"plain", "/usr/bin/mousepad", "/usr/bin/mousepad"},
        {"replaced by an upgrade", "/usr/lib/firefox-esr/firefox-esr (deleted)",
         "/usr/lib/firefox-esr/firefox-esr"},
        {"mark only once", "/tmp/a (deleted) (deleted)", "/tmp/a (deleted)"},
        {"mark inside the name stays", "/tmp/a (deleted)b", "/tmp/a (deleted)b"},
        {"the mark alone is not a path", " (deleted)", " (deleted)"},
        {"empty", "", ""},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ExecutablePathOfProcLink(row.link), row.expected) << row.label;
    }
}

}  // namespace
