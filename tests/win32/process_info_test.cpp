// Which executable a window belongs to, asked of windows of the test program itself.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "system/process_info_win32.h"
#include "text/text.h"

namespace {

std::string OwnExecutablePath() {
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

std::string ModuleFileName(HMODULE module) {
    char path[MAX_PATH] = "";
    GetModuleFileNameA(module, path, MAX_PATH);
    return path;
}

std::string SystemDirectory() {
    char path[MAX_PATH] = "";
    GetSystemDirectoryA(path, MAX_PATH);
    return path;
}

class ProcessInfo : public testing::Test {
  protected:
    void SetUp() override {
        window_ = CreateWindowExA(0, "STATIC", "QP process info", WS_POPUP, 0, 0, 10, 10, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(window_, nullptr);
    }

    void TearDown() override {
        if (IsWindow(window_)) {
            DestroyWindow(window_);
        }
        ReleaseProcessApi();
    }

    HWND window_ = nullptr;
};

TEST_F(ProcessInfo, ModulePathOfOwnWindowIsTheLowercasedExecutablePath) {
    BindProcessApi();
    const Text path = ModulePathOfWindow(window_);
    EXPECT_EQ(path, TextLower(OwnExecutablePath()));
    EXPECT_EQ(PathFilePart(path), "quickpick_win32_tests.exe");
    EXPECT_EQ(PathDirPart(path), TextLower(PathDirPart(OwnExecutablePath())));
}

TEST_F(ProcessInfo, ImagePathOfOwnWindowEndsInTheLowercasedExecutableName) {
    BindProcessApi();
    const Text path = ImagePathOfWindow(window_);
    EXPECT_EQ(path, TextLower(path));
    EXPECT_EQ(TextField(PathFilePart(path), 1, "."), "quickpick_win32_tests");
    // The device form names the volume, not the drive letter.
    EXPECT_EQ(TextLeft(path, 8), "\\device\\");
}

TEST_F(ProcessInfo, GivesNothingForAWindowThatIsNotThere) {
    BindProcessApi();
    HWND gone = window_;
    DestroyWindow(window_);
    for (HWND window : {static_cast<HWND>(nullptr), gone}) {
        SCOPED_TRACE(reinterpret_cast<uintptr_t>(window));
        EXPECT_EQ(ImagePathOfWindow(window), "");
        EXPECT_EQ(ModulePathOfWindow(window), "");
    }
}

TEST_F(ProcessInfo, CallsNoEntryPointWhileTheLibraryIsNotBound) {
    ReleaseProcessApi();
    EXPECT_EQ(ImagePathOfWindow(window_), "");
    EXPECT_EQ(ModulePathOfWindow(window_), "");
    BindProcessApi();
    EXPECT_NE(ModulePathOfWindow(window_), "");
    ReleaseProcessApi();
    EXPECT_EQ(ModulePathOfWindow(window_), "");
}

// A psapi.dll beside the program must not be the one that is loaded: the program's folder
// is where users drop their menu files.
TEST_F(ProcessInfo, LoadsPsapiFromTheSystemDirectoryOnly) {
    ReleaseProcessApi();
    ASSERT_EQ(GetModuleHandleA("psapi.dll"), nullptr) << "psapi.dll is loaded already";
    const std::string planted = PathDirPart(OwnExecutablePath()) + "psapi.dll";
    ASSERT_TRUE(CopyFileA(OwnExecutablePath().c_str(), planted.c_str(), FALSE)) << planted;

    BindProcessApi();
    HMODULE loaded = GetModuleHandleA("psapi.dll");
    const std::string loadedPath = ModuleFileName(loaded);
    const Text path = ModulePathOfWindow(window_);
    ReleaseProcessApi();
    DeleteFileA(planted.c_str());

    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(TextLower(PathDirPart(loadedPath)), TextLower(SystemDirectory() + "\\"));
    EXPECT_EQ(path, TextLower(OwnExecutablePath()));
    EXPECT_EQ(GetModuleHandleA("psapi.dll"), nullptr) << "not released";
}

}  // namespace
