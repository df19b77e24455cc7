// Where libraries come from: a DLL planted beside the program by a name the system would
// search for.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "support/win32_test_support.h"
#include "system/system_library_win32.h"

namespace {

// Once restricted, a library named bare is no longer taken from the program's folder, while
// system libraries still load both ways. The planted file is a copy of this program, which
// loads as a library without running anything.
TEST(RestrictLibrarySearchToSystem, ALibraryBesideTheProgramIsNoLongerFound) {
    const std::string own = OwnExecutablePath();
    const std::string name = "qp_planted_" + std::to_string(GetCurrentProcessId()) + ".dll";
    const std::string planted = own.substr(0, own.rfind('\\') + 1) + name;
    ASSERT_TRUE(CopyFileA(own.c_str(), planted.c_str(), FALSE)) << planted;

    HMODULE before = LoadLibraryA(name.c_str());
    if (before != nullptr) {
        FreeLibrary(before);
    }
    const bool restricted = RestrictLibrarySearchToSystem();
    HMODULE after = LoadLibraryA(name.c_str());
    if (after != nullptr) {
        FreeLibrary(after);
    }
    HMODULE systemByName = LoadLibraryA("psapi.dll");
    HMODULE systemByPath = LoadSystemLibrary("psapi.dll");
    DeleteFileA(planted.c_str());

    ASSERT_NE(before, nullptr) << "the planted copy does not load even unrestricted";
    EXPECT_TRUE(restricted);
    EXPECT_EQ(after, nullptr);
    EXPECT_NE(systemByName, nullptr);
    EXPECT_NE(systemByPath, nullptr);
    FreeLibrary(systemByName);
    FreeLibrary(systemByPath);
}

}  // namespace
