// Which executable a window belongs to, asked of windows of the test program itself.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>

#include "support/win32_test_support.h"
#include "system/process_info_win32.h"
#include "text/text.h"
#include "text/wide_win32.h"

namespace {

// Checks the two lookups from a window to its program's path against real windows: the fixture's
// own, one of a started child process, and frames that hold a child window from another process.
// The binding of the process API is shared state: a test calls BindProcessApi before it expects a
// path, and TearDown releases it, so no binding carries over to the next test. Child processes
// belong to helper objects that end them on scope exit, and windows of other processes are awaited
// by pumping messages until they appear.
std::string ModuleFileName(HMODULE module) {
    char path[MAX_PATH] = "";
    GetModuleFileNameA(module, path, MAX_PATH);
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
        // A test may have destroyed the window itself already.
        if (IsWindow(window_)) {
            DestroyWindow(window_);
        }
        // Some tests have released the API by now, so a release with nothing bound has to be
        // harmless.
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
    // Field 1 is what stands before the first dot: "quickpick_win32_tests.exe" gives
    // "quickpick_win32_tests".
    EXPECT_EQ(TextField(PathFilePart(path), 1, "."), "quickpick_win32_tests");
    // The device form names the volume, not the drive letter.
    EXPECT_EQ(TextLeft(path, 8), "\\device\\");
}

TEST_F(ProcessInfo, GivesNothingForAWindowThatIsNotThere) {
    BindProcessApi();
    HWND gone = window_;
    DestroyWindow(window_);
    // The cast gives both list elements the type HWND; a bare nullptr beside a HWND would not
    // compile here.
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
    // A path in between shows that the empty results come from the missing binding and not from
    // the window.
    EXPECT_NE(ModulePathOfWindow(window_), "");
    ReleaseProcessApi();
    EXPECT_EQ(ModulePathOfWindow(window_), "");
}

// A psapi.dll beside the program must not be the one that is loaded: the program's folder
// is where users drop their menu files.
TEST_F(ProcessInfo, LoadsPsapiFromTheSystemDirectoryOnly) {
    ReleaseProcessApi();
    // A copy loaded earlier would satisfy the later handle lookup, whichever folder it came from.
    ASSERT_EQ(GetModuleHandleA("psapi.dll"), nullptr) << "psapi.dll is loaded already";
    const std::string planted = PathDirPart(OwnExecutablePath()) + "psapi.dll";
    // The planted file is a copy of this program under the DLL's name; FALSE lets it overwrite one
    // left by an earlier run.
    ASSERT_TRUE(CopyFileA(OwnExecutablePath().c_str(), planted.c_str(), FALSE)) << planted;

    BindProcessApi();
    HMODULE loaded = GetModuleHandleA("psapi.dll");
    const std::string loadedPath = ModuleFileName(loaded);
    const Text path = ModulePathOfWindow(window_);
    // Release and deletion come before the assertions, since a failed ASSERT leaves the test at
    // once and would leave the planted file behind. The release comes first because a loaded
    // module's file cannot be deleted.
    ReleaseProcessApi();
    DeleteFileA(planted.c_str());

    // For a null handle ModuleFileName gives the executable's own path, so the folder comparison
    // means something only after this check.
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(TextLower(PathDirPart(loadedPath)), TextLower(SystemDirectory() + "\\"));
    EXPECT_EQ(path, TextLower(OwnExecutablePath()));
    EXPECT_EQ(GetModuleHandleA("psapi.dll"), nullptr) << "not released";
}

// A process of our own making, ended and closed with the object.
class ChildProcess {
  public:
    // Starts `commandLine` (UTF-8, the program quoted); valid() is false when that failed.
    explicit ChildProcess(const std::string& commandLine) {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        // CreateProcessW may write into the command line, so it gets a modifiable buffer.
        std::wstring line = Widen(commandLine);
        if (CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                           &startup, &info_)) {
            CloseHandle(info_.hThread);
        }
    }
    ~ChildProcess() {
        if (info_.hProcess != nullptr) {
            TerminateProcess(info_.hProcess, 0);
            // TerminateProcess returns before the process is gone; the wait lets its executable be
            // deleted afterwards.
            WaitForSingleObject(info_.hProcess, 10000);
            CloseHandle(info_.hProcess);
        }
    }
    // A copy would end the process and close its handle a second time.
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool valid() const { return info_.hProcess != nullptr; }
    DWORD id() const { return info_.dwProcessId; }

  private:
    // Zeroed, so after a failed start hProcess is null and the destructor does nothing.
    PROCESS_INFORMATION info_{};
};

struct ProcessWindowSearch {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK NoteWindowOfProcess(HWND window, LPARAM data) {
    auto& search = *reinterpret_cast<ProcessWindowSearch*>(data);
    // Stays 0 if the window vanishes during the enumeration, and so matches no started process.
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == search.processId && IsWindowVisible(window)) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

// The first visible top-level window of the process, once it has one; null after 10 s.
HWND WaitForWindowOf(DWORD processId) {
    ProcessWindowSearch search{processId, nullptr};
    PumpUntil([&] {
        // The return value is no use here: EnumWindows also returns FALSE when the callback stops
        // it on a match.
        EnumWindows(NoteWindowOfProcess, reinterpret_cast<LPARAM>(&search));
        return search.found != nullptr;
    });
    return search.found;
}

// A program in a folder whose name is outside the ANSI code page: both paths come back with
// the folder's letters, lowercased, not as "????".
TEST_F(ProcessInfo, PathsInAFolderNamedInCyrillicLetters) {
    BindProcessApi();
    const TempFolder folder("\xD0\xA2\xD0\xB5\xD1\x81\xD1\x82");  // "qp_Тест_1234"
    ASSERT_TRUE(folder.made()) << folder.path();
    const std::string name =
        "\xD0\x91\xD0\xBB\xD0\xBE\xD0\xBA\xD0\xBD\xD0\xBE\xD1\x82.exe";  // Блокнот
    const std::string program = folder.Path(name);
    const std::string tail = PathFilePart(folder.path()) + "\\" + name;
    ASSERT_TRUE(CopyFileW(Widen(SystemDirectory() + "\\notepad.exe").c_str(),
                          Widen(program).c_str(), FALSE));
    Text modulePath, imagePath;
    {
        // The inner scope ends the program before the folder object goes, as a running executable
        // cannot be deleted. Both paths are read while it still runs.
        ChildProcess notepad("\"" + program + "\"");
        ASSERT_TRUE(notepad.valid());
        HWND window = WaitForWindowOf(notepad.id());
        ASSERT_NE(window, nullptr);
        modulePath = ModulePathOfWindow(window);
        imagePath = ImagePathOfWindow(window);
    }

    EXPECT_EQ(modulePath, TextLower(program));
    // The device form differs before the folder: compare what follows it.
    const Text lowerTail = TextLower(tail);
    // Keeps the subtraction below from wrapping around when the path is shorter than the tail.
    ASSERT_GE(imagePath.size(), lowerTail.size()) << imagePath;
    EXPECT_EQ(imagePath.substr(imagePath.size() - lowerTail.size()), lowerTail);
}

// --- packaged applications ---------------------------------------------------------------------

const char kFrameClass[] = "ApplicationFrameWindow";
const char kCoreClass[] = "Windows.UI.Core.CoreWindow";

std::string ToolPath(const char* name) {
    return PathDirPart(OwnExecutablePath()) + name;
}

// A frame window of this process holding, when asked, a child of `childClass` made by
// qp_window.exe in a process of its own, as ApplicationFrameHost.exe holds a packaged
// application's core window.
class FrameWindow {
  public:
    FrameWindow(const char* frameClass, const char* childClass) {
        RegisterTestClass(frameClass, DefWindowProcA);
        frame_ = CreateTestWindow(frameClass, "QP frame", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
        if (frame_ == nullptr || childClass == nullptr) {
            return;
        }
        char handle[32];
        // The handle travels as hexadecimal text, 0x1A2B as "1a2b"; window handles are valid
        // across processes. The cast fits %llx in 32-bit and 64-bit builds alike.
        std::snprintf(handle, sizeof handle, "%llx",
                      static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(frame_)));
        child_.reset(
            new ChildProcess("\"" + ToolPath("qp_window.exe") + "\" " + childClass + " " + handle));
        // This thread has to pump: creating a child in another process sends messages to the
        // parent's thread and would block without it. A timeout is not reported here; the test
        // finds it through hasChild().
        PumpUntil([&] { return FindWindowExA(frame_, nullptr, childClass, nullptr) != nullptr; });
    }
    ~FrameWindow() {
        DestroyWindow(frame_);
        child_.reset();
    }

    HWND frame() const { return frame_; }
    bool hasChild() const { return GetWindow(frame_, GW_CHILD) != nullptr; }

  private:
    HWND frame_ = nullptr;
    // Null when no child was asked for. A pointer, because the process can start only once the
    // frame's handle exists.
    std::unique_ptr<ChildProcess> child_;
};

// The child's program is expected only when frame class and child class both match; each of the
// other three rows breaks one condition and expects this program's own name.
TEST_F(ProcessInfo, APackagedFrameIsNamedAfterItsCoreWindowsProgram) {
    BindProcessApi();
    const struct {
        const char* name;
        const char* frameClass;
        const char* childClass;
        const char* expectedName;
    } cases[] = {
        {"frame with a core window", kFrameClass, kCoreClass, "qp_window"},
        {"frame without a core window", kFrameClass, "QpOtherChild", "quickpick_win32_tests"},
        {"frame without children", kFrameClass, nullptr, "quickpick_win32_tests"},
        {"ordinary window with a core window", "QpPlainFrame", kCoreClass, "quickpick_win32_tests"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FrameWindow window(c.frameClass, c.childClass);
        ASSERT_NE(window.frame(), nullptr);
        // Without this check the second and fourth cases would pass even if qp_window.exe never
        // started, since they expect this program's name anyway.
        ASSERT_EQ(window.hasChild(), c.childClass != nullptr);
        EXPECT_EQ(TextField(PathFilePart(ImagePathOfWindow(window.frame())), 1, "."),
                  c.expectedName);
    }
}

}  // namespace
