// LaunchProgram against real programs: cmd.exe writes what it was started with into files
// that the test reads back, and a document type of the test's own shows where the shell
// started its handler. Paths are UTF-8, as the program holds them, and go through the W
// functions here too, so that a folder named in Cyrillic letters is reached as it is.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <set>
#include <string>
#include <thread>

#include "support/win32_test_support.h"
#include "system/launch_program_win32.h"
#include "text/wide_win32.h"

namespace {

const char kCmd[] = "c:\\windows\\system32\\cmd.exe";
// A document type whose open verb writes the handler's current directory beside the file.
const char kDocumentExtension[] = ".qplaunchtest";
const char kDocumentType[] = "qplaunchtestfile";

// Until `window` is destroyed or 5 s have passed.
void WaitUntilGone(HWND window) {
    for (int tries = 0; tries < 250 && IsWindow(window); ++tries) {
        Sleep(20);
    }
}

std::string WithoutLineEnd(std::string text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

// Every handle of this process (values below 0x1000) that names another process or a thread
// of another process, as "process 1234" or "thread 567".
std::set<std::string> ForeignProcessHandles() {
    std::set<std::string> found;
    for (uintptr_t value = 4; value < 0x1000; value += 4) {
        HANDLE handle = reinterpret_cast<HANDLE>(value);
        const DWORD process = GetProcessId(handle);
        if (process != 0 && process != GetCurrentProcessId()) {
            found.insert("process " + std::to_string(process));
        }
        const DWORD thread = process != 0 ? 0 : GetThreadId(handle);
        if (thread != 0 && GetProcessIdOfThread(handle) != GetCurrentProcessId()) {
            found.insert("thread " + std::to_string(thread));
        }
    }
    return found;
}

void SetClassesValue(const std::string& key, const std::string& value) {
    HKEY handle = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                              &handle, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
    RegCloseKey(handle);
}

// A folder name in letters that no Western ANSI code page holds ("Тест").
const char kCyrillicName[] = "\xD0\xA2\xD0\xB5\xD1\x81\xD1\x82";

class LaunchProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.made()) << folder_.path();
        ASSERT_TRUE(cyrillicFolder_.made()) << cyrillicFolder_.path();
        char own[MAX_PATH] = "";
        GetCurrentDirectoryA(sizeof own, own);
        ownDir_ = own;
    }

    void TearDown() override {
        RegDeleteTreeA(HKEY_CLASSES_ROOT, kDocumentType);
        RegDeleteTreeA(HKEY_CLASSES_ROOT, kDocumentExtension);
    }

    // A document in `dir`, of a type whose open verb is registered for the test.
    std::string MakeDocument(const std::string& name, const std::string& dir) {
        SetClassesValue(kDocumentExtension, kDocumentType);
        SetClassesValue(std::string(kDocumentType) + "\\shell\\open\\command",
                        std::string("\"") + kCmd + "\" /c cd> \"%1.cwd\"");
        const std::string document = dir + "\\" + name + kDocumentExtension;
        EXPECT_TRUE(WriteWholeFile(document, "a document\n")) << document;
        return document;
    }
    std::string MakeDocument(const std::string& name) { return MakeDocument(name, folder_.path()); }

    TempFolder folder_{"launch"};
    TempFolder cyrillicFolder_{std::string("launch_") + kCyrillicName};  // a name in Cyrillic
    std::string ownDir_;  // this process's current directory
};

TEST_F(LaunchProgramTest, StartsTheProgramWithItsParametersVerbatim) {
    const std::string out = folder_.Path("echo.txt");
    ASSERT_TRUE(LaunchProgram(kCmd, " /c echo hi   there> " + out));
    EXPECT_EQ(WithoutLineEnd(WaitForFile(out)), "hi   there");
}

TEST_F(LaunchProgramTest, ProgramStartsInOurCurrentDirectory) {
    const std::string out = folder_.Path("cd.txt");
    ASSERT_TRUE(LaunchProgram(kCmd, "/c cd> " + out));
    EXPECT_EQ(lstrcmpiA(WithoutLineEnd(WaitForFile(out)).c_str(), ownDir_.c_str()), 0)
        << WaitForFile(out) << " vs " << ownDir_;
}

// A document is no program: the process stage fails and the shell opens it with the default
// verb of its type, in the document's own folder rather than in ours.
TEST_F(LaunchProgramTest, ShellOpensADocumentInItsOwnFolder) {
    const std::string document = MakeDocument("list");

    ASSERT_TRUE(LaunchProgram(document));
    EXPECT_EQ(
        lstrcmpiA(WithoutLineEnd(WaitForFile(document + ".cwd")).c_str(), folder_.path().c_str()),
        0);
}

// Names outside the ANSI code page reach the system whole at every place a path goes: the
// program's own path, a path among its parameters, and a document the shell opens (the
// handler writes a file beside the document, which it can only do if it got the real name).
TEST_F(LaunchProgramTest, PathsWithCyrillicLettersWork) {
    char systemDir[MAX_PATH] = "";
    GetSystemDirectoryA(systemDir, MAX_PATH);
    const std::string copiedCmd = cyrillicFolder_.Path("cmd.exe");
    ASSERT_TRUE(CopyFileW(Widen(std::string(systemDir) + "\\cmd.exe").c_str(),
                          Widen(copiedCmd).c_str(), FALSE));
    const std::string document = MakeDocument("doc", cyrillicFolder_.path());
    const struct {
        const char* name;
        std::string file, parameters, written, expected;
    } cases[] = {
        {"program in the folder", copiedCmd, "/c echo started> " + folder_.Path("program.txt"),
         folder_.Path("program.txt"), "started"},
        {"parameter naming a file in the folder", kCmd,
         "/c echo parameter> \"" + cyrillicFolder_.path() + "\\parameter.txt\"",
         cyrillicFolder_.Path("parameter.txt"), "parameter"},
        // cmd.exe writes the folder in its own code page: only the file's existence counts.
        {"document in the folder", document, "", document + ".cwd", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(LaunchProgram(c.file, c.parameters));
        const std::string written = WaitForFile(c.written);
        EXPECT_EQ(written.rfind("(no file ", 0), std::string::npos) << written;
        if (!c.expected.empty()) {
            EXPECT_EQ(WithoutLineEnd(written), c.expected);
        }
    }
}

// On 64-bit Windows a 32-bit program that starts a program of the system folder gets the
// 32-bit copy, or nothing; through Sysnative it gets the native one. Wine's prefix here is a
// 32-bit Windows, so the test makes a Windows folder of its own, whose Sysnative holds what
// its System32 lacks, and plays the WOW64 answer.
TEST_F(LaunchProgramTest, UnderWow64AProgramOfTheSystemFolderIsStartedThroughSysnative) {
    char systemDir[MAX_PATH] = "";
    GetSystemDirectoryA(systemDir, MAX_PATH);
    const std::string windowsDir = folder_.Path("Windows");
    ASSERT_TRUE(CreateDirectoryA(windowsDir.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((windowsDir + "\\Sysnative").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((windowsDir + "\\Sysnative\\folder.exe").c_str(), nullptr));
    ASSERT_TRUE(CopyFileA((std::string(systemDir) + "\\cmd.exe").c_str(),
                          (windowsDir + "\\Sysnative\\native.exe").c_str(), FALSE));
    const std::string system32 = windowsDir + "\\System32\\";
    const struct {
        const char* what;
        bool underWow64;
        std::string file;
        std::string expected;
    } rows[] = {
        {"native only", true, system32 + "native.exe", windowsDir + "\\Sysnative\\native.exe"},
        {"written in capitals", true, windowsDir + "\\SYSTEM32\\native.exe",
         windowsDir + "\\Sysnative\\native.exe"},
        {"nothing of that name in Sysnative", true, system32 + "missing.exe",
         system32 + "missing.exe"},
        {"a folder of that name in Sysnative", true, system32 + "folder.exe",
         system32 + "folder.exe"},
        {"not under WOW64", false, system32 + "native.exe", system32 + "native.exe"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(PlanLaunch(row.file, "", Wow64View{windowsDir, row.underWow64}).CommandLine,
                  "\"" + row.expected + "\"");
    }

    // The System32 path names no file at all: only the native copy can write the file. Should
    // the shell be handed the missing path instead, the box it shows is closed and counted.
    ASSERT_EQ(GetFileAttributesA((system32 + "native.exe").c_str()), INVALID_FILE_ATTRIBUTES);
    const std::string out = folder_.Path("native.txt");
    std::atomic<bool> launched{false};
    std::atomic<int> boxes{0};
    std::thread closer([&] {
        while (!launched) {
            if (HWND box = FindOwnVisibleWindow("#32770", 0)) {
                ++boxes;
                PressMessageBoxOk(box);
                WaitUntilGone(box);
            }
            Sleep(20);
        }
    });
    const bool started = LaunchProgram(system32 + "native.exe", "/c echo native> " + out,
                                       Wow64View{windowsDir, true});
    launched = true;
    closer.join();
    EXPECT_TRUE(started);
    EXPECT_EQ(boxes.load(), 0) << "the shell was asked for the missing path";
    EXPECT_EQ(WithoutLineEnd(WaitForFile(out)), "native");
}

// Under WOW64 a document of the system folder reaches the shell by its System32 path: the
// application that opens it may be a 64-bit one, which knows no Sysnative. The test's own
// Windows folder holds the document in System32 and in Sysnative, so the process stage is
// handed the Sysnative path (and fails on a document); the handler writes its current
// directory beside the file the shell was given.
TEST_F(LaunchProgramTest, UnderWow64ADocumentOfTheSystemFolderGoesToTheShellAsWritten) {
    const std::string windowsDir = folder_.Path("Windows");
    const std::string system32 = windowsDir + "\\System32";
    const std::string sysnative = windowsDir + "\\Sysnative";
    for (const std::string& folder : {windowsDir, system32, sysnative}) {
        ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr)) << folder;
    }
    const std::string document = MakeDocument("system", system32);
    const std::string twin = MakeDocument("system", sysnative);
    const Wow64View view{windowsDir, true};
    ASSERT_EQ(PlanLaunch(document, "", view).CommandLine, "\"" + twin + "\"");

    ASSERT_TRUE(LaunchProgram(document, "", view));
    const std::string written = WithoutLineEnd(WaitForFile(document + ".cwd"));
    EXPECT_EQ(lstrcmpiA(written.c_str(), system32.c_str()), 0) << written;
    EXPECT_EQ(GetFileAttributesA((twin + ".cwd").c_str()), INVALID_FILE_ATTRIBUTES)
        << "the shell was handed the Sysnative path";
}

// The view asked of the system: the Windows folder holds the system folder (on 32-bit Windows
// it is the system folder; under WOW64 the 64-bit one), and WOW64 is reported exactly when the
// system has a folder for 32-bit programs beside it.
TEST(Wow64View, IsTheSystemsOwnAnswer) {
    const Wow64View view = CurrentWow64View();
    char wow64Dir[MAX_PATH] = "";
    const bool hasWow64Folder = GetSystemWow64DirectoryA(wow64Dir, MAX_PATH) != 0;
    EXPECT_EQ(view.UnderWow64, hasWow64Folder);
    char systemDir[MAX_PATH] = "";
    GetSystemDirectoryA(systemDir, MAX_PATH);
    const std::string expected = hasWow64Folder ? std::string(wow64Dir) : std::string(systemDir);
    const std::string own =
        view.UnderWow64 ? view.WindowsDir + "\\SysWOW64" : view.WindowsDir + "\\System32";
    EXPECT_EQ(lstrcmpiA(own.c_str(), expected.c_str()), 0) << own << " vs " << expected;
}

// Both handles of a started process are closed at once, whichever stage started it: no handle
// of this process names another process or a thread of one once LaunchProgram has returned.
// (Wine reports no handle count, so the handle table is probed value by value.)
TEST_F(LaunchProgramTest, KeepsNoHandleOfTheStartedProgram) {
    const std::string document = MakeDocument("handles");
    const std::string out = folder_.Path("handles.txt");
    const struct {
        const char* stage;
        std::string file, parameters, written;
    } cases[] = {
        {"process", kCmd, "/c echo counted> " + out, out},
        {"shell", document, "", document + ".cwd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        const std::set<std::string> before = ForeignProcessHandles();
        ASSERT_TRUE(LaunchProgram(c.file, c.parameters));
        EXPECT_EQ(ForeignProcessHandles(), before);
        WaitForFile(c.written);
    }
}

}  // namespace
