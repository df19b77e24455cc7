/*
 * Checks, row by row, how environment values become the menu folder, the lock file's place and
 * name, and how a process link becomes a program's path. The values are passed in as arguments, so
 * the tests set no environment variables. The display part of LockPlaceOf's file names, such as
 * the 0 in quickpick-0.lock, agrees with the LockNameOfDisplay rows.
 */
#include "system/desktop_paths.h"

#include <gtest/gtest.h>

namespace {

// The result ends in a slash, or is empty when neither folder is absolute, so a caller has to
// treat empty as no folder.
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

// PrivateFolder is true in just the rows that fall back to the temporary folder. There the user id
// goes into the path, which keeps users of one shared folder apart: user 7 gets
// "/var/tmp/quickpick-7/".
TEST(LockPlaceOf, UsesTheRuntimeFolderElseAPrivateFolderOfTheUserInTheTemporaryFolder) {
    const struct {
        const char* label;
        Text runtimeDir, tmpDir;
        uint32_t userId;
        Text display;
        Text folder;
        bool privateFolder;
        Text fileName;
    } rows[] = {
        {"runtime folder", "/run/user/1000", "/var/tmp", 1000, ":0", "/run/user/1000/", false,
         "quickpick-0.lock"},
        {"runtime folder, trailing slash", "/run/user/7/", "", 7, ":1", "/run/user/7/", false,
         "quickpick-1.lock"},
        {"no runtime folder", "", "", 1000, ":0", "/tmp/quickpick-1000/", true, "quickpick-0.lock"},
        {"relative runtime folder", "run", "", 0, ":0", "/tmp/quickpick-0/", true,
         "quickpick-0.lock"},
        {"TMPDIR taken", "", "/var/tmp/", 7, ":2", "/var/tmp/quickpick-7/", true,
         "quickpick-2.lock"},
        {"relative TMPDIR ignored", "", "tmp", 7, ":0", "/tmp/quickpick-7/", true,
         "quickpick-0.lock"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        const LockPlace place = LockPlaceOf(row.runtimeDir, row.tmpDir, row.userId, row.display);
        EXPECT_EQ(place.Folder, row.folder);
        EXPECT_EQ(place.PrivateFolder, row.privateFolder);
        EXPECT_EQ(place.FileName, row.fileName);
    }
}

// Two displays never share a lock, and no display name reaches outside the lock's folder.
TEST(LockNameOfDisplay, NamesTheServerWithoutItsScreenAndWithoutSeparators) {
    // A screen suffix goes only if it is a number behind the colon: "localhost:10.0" loses ".0",
    // ":1.x" keeps ".x". Dots may stay, because without a slash they are just part of one file
    // name.
    const struct {
        Text display, expected;
    } rows[] = {
        {":0", "0"},
        {":0.0", "0"},
        {":1.1", "1"},
        {":10", "10"},
        {"localhost:10.0", "localhost_10"},
        {"host.example:3", "host.example_3"},
        {"unix:/tmp/.X11-unix/X0", "unix__tmp_.X11-unix_X0"},
        {":1.x", "1.x"},
        {"wayland-1", "wayland-1"},
        {"../../etc/x", ".._.._etc_x"},
        {"", "default"},
        {":", "default"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(LockNameOfDisplay(row.display), row.expected) << "display " << row.display;
    }
}

// Linux appends " (deleted)" to the link's target once the running file is unlinked. One mark is
// cut, at the very end, and only if something remains before it.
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
