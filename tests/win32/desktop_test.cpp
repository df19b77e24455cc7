// The Windows desktop functions of the launch sequence (launcher/desktop.h) that do more than
// hand a call on: the single-instance mutex, the menu folder and the front given back.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "launcher/desktop_win32.h"
#include "launcher/owner_window_win32.h"
#include "launcher/window_handle_win32.h"
#include "support/win32_test_support.h"
#include "system/process_info_win32.h"
#include "text/text.h"

namespace {

// Whether a mutex of this name exists now, asked without taking it.
bool MutexExists(const char* name) {
    HANDLE mutex = CreateMutexA(nullptr, FALSE, name);
    const bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
    if (mutex != nullptr) {
        CloseHandle(mutex);
    }
    return existed;
}

TEST(SingleInstance, TheClaimHoldsTheNameUntilItIsReleased) {
    const std::unique_ptr<Desktop> desktop = OpenWin32Desktop();
    const char kName[] = "QpDesktopTestInstance";
    ASSERT_FALSE(MutexExists(kName));
    EXPECT_TRUE(desktop->ClaimSingleInstance(kName));
    EXPECT_TRUE(MutexExists(kName)) << "held while the run goes on";
    desktop->ReleaseSingleInstance();
    EXPECT_FALSE(MutexExists(kName)) << "released: a new start may run";
    desktop->ReleaseSingleInstance();  // nothing left to release
    EXPECT_TRUE(desktop->ClaimSingleInstance(kName)) << "claimed again";
    desktop->ReleaseSingleInstance();
    EXPECT_FALSE(MutexExists(kName));
}

TEST(SingleInstance, ANameHeldElsewhereIsNotClaimedAndStaysWithItsHolder) {
    const std::unique_ptr<Desktop> desktop = OpenWin32Desktop();
    const char kName[] = "QpDesktopTestHeld";
    HANDLE holder = CreateMutexA(nullptr, TRUE, kName);
    ASSERT_NE(holder, nullptr);
    EXPECT_FALSE(desktop->ClaimSingleInstance(kName));
    desktop->ReleaseSingleInstance();  // holds nothing, so it gives up nothing
    EXPECT_TRUE(MutexExists(kName));
    ReleaseMutex(holder);
    CloseHandle(holder);
    EXPECT_FALSE(MutexExists(kName)) << "the refused claim kept no handle of its own";
}

TEST(SingleInstance, ClosingTheDesktopGivesTheClaimUp) {
    const char kName[] = "QpDesktopTestClosed";
    {
        const std::unique_ptr<Desktop> desktop = OpenWin32Desktop();
        ASSERT_TRUE(desktop->ClaimSingleInstance(kName));
        ASSERT_TRUE(MutexExists(kName));
    }
    EXPECT_FALSE(MutexExists(kName)) << "the closed desktop kept the claim";
}

// The folder of the test program, lowercased with its trailing backslash, as the menu folder
// is to be whatever the owner window gives.
Text OwnFolder() {
    return TextLower(PathDirPart(OwnExecutablePath()));
}

TEST(MenuFolder, IsTheProgramsOwnFolderEvenWhenTheOwnerWindowCannotBeAsked) {
    HWND window = CreateTestWindow("STATIC", "QP menu folder", WS_POPUP, 0, 0, 10, 10);
    ASSERT_NE(window, nullptr);
    HWND gone = CreateTestWindow("STATIC", "QP gone", WS_POPUP, 0, 0, 10, 10);
    DestroyWindow(gone);
    // The current folder is elsewhere, so a path read from it would show.
    char temp[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, temp);
    char before[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, before);
    ASSERT_TRUE(SetCurrentDirectoryA(temp));
    const struct {
        const char* what;
        HWND owner;
        bool psapiBound;
    } rows[] = {
        {"our own window", window, true},
        {"no window", nullptr, true},
        {"a window that is gone", gone, true},
        {"our own window, psapi not bound", window, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.psapiBound) {
            BindProcessApi();
        }
        EXPECT_EQ(OpenWin32Desktop()->MenuFolder(HandleOfWindow(row.owner)), OwnFolder());
        ReleaseProcessApi();
    }
    SetCurrentDirectoryA(before);
    DestroyWindow(window);
}

// Our own window holds the foreground, as the menu's owner does while the menu is up.
TEST(ReturnFrontTo, GivesTheFrontBackToTheWindowThatHadItAndLeavesItWhenThatWindowIsGone) {
    const std::unique_ptr<Desktop> desktop = OpenWin32Desktop();
    HWND owner = OpenOwnerWindow("Quickpick");
    ASSERT_NE(owner, nullptr);
    const struct {
        const char* what;
        bool windowGone;
    } rows[] = {
        {"the window is there", false},
        {"the window has closed", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        HWND target = nullptr;
        {
            FrontWindow front("QpReturnFront", DefWindowProcA, "front", 400, 300, 300, 200);
            ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == front.window(); }));
            target = front.window();
            SetForegroundWindow(owner);
            ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == owner; }));
            if (!row.windowGone) {
                desktop->ReturnFrontTo(HandleOfWindow(target));
                EXPECT_TRUE(PumpUntil([&] { return GetForegroundWindow() == target; }));
                continue;
            }
        }
        // The front window's object has destroyed it.
        SetForegroundWindow(owner);
        ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == owner; }));
        desktop->ReturnFrontTo(HandleOfWindow(target));
        PumpMessages();
        EXPECT_EQ(GetForegroundWindow(), owner);
    }
    CloseOwnerWindow(owner);
}

}  // namespace
