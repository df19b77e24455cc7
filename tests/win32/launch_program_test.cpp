// LaunchProgram against real programs: cmd.exe writes what it was started with into files
// that the test reads back, and a document type of the test's own shows where the shell
// started its handler.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "system/launch_program_win32.h"

namespace {

const char kCmd[] = "c:\\windows\\system32\\cmd.exe";
// A document type whose open verb writes the handler's current directory beside the file.
const char kDocumentExtension[] = ".qplaunchtest";
const char kDocumentType[] = "qplaunchtestfile";

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The file's text once the program writing it has finished: cmd.exe holds the file open
// for writing until it ends, so a successful exclusive open means the writer is done.
std::string WaitForFile(const std::string& path) {
    for (int tries = 0; tries < 300; ++tries) {
        HANDLE file =
            CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            return ReadWhole(path);
        }
        Sleep(50);
    }
    return "(no file " + path + ")";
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

class LaunchProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char temp[MAX_PATH] = "";
        GetTempPathA(sizeof temp, temp);
        dir_ = std::string(temp) + "qp_launch_" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(dir_.c_str(), nullptr);
        GetCurrentDirectoryA(sizeof temp, temp);
        ownDir_ = temp;
    }

    void TearDown() override {
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((dir_ + "\\*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                DeleteFileA((dir_ + "\\" + found.cFileName).c_str());
            } while (FindNextFileA(search, &found));
            FindClose(search);
        }
        RemoveDirectoryA(dir_.c_str());
        RegDeleteTreeA(HKEY_CLASSES_ROOT, kDocumentType);
        RegDeleteTreeA(HKEY_CLASSES_ROOT, kDocumentExtension);
    }

    // A document in the test's folder, of a type whose open verb is registered for the test.
    std::string MakeDocument(const std::string& name) {
        SetClassesValue(kDocumentExtension, kDocumentType);
        SetClassesValue(std::string(kDocumentType) + "\\shell\\open\\command",
                        std::string("\"") + kCmd + "\" /c cd> \"%1.cwd\"");
        const std::string document = dir_ + "\\" + name + kDocumentExtension;
        std::ofstream(document) << "a document\n";
        return document;
    }

    std::string dir_;     // a fresh folder of this test, without trailing backslash
    std::string ownDir_;  // the test process's current directory
};

TEST_F(LaunchProgramTest, StartsTheProgramWithItsParametersVerbatim) {
    const std::string out = dir_ + "\\echo.txt";
    ASSERT_TRUE(LaunchProgram(kCmd, " /c echo hi   there> " + out));
    EXPECT_EQ(WithoutLineEnd(WaitForFile(out)), "hi   there");
}

TEST_F(LaunchProgramTest, ProgramStartsInTheGivenDirectoryOrInOurs) {
    const struct {
        const char* name;
        bool givenDir;
    } cases[] = {{"given", true}, {"none", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = dir_ + "\\cd_" + c.name + ".txt";
        ASSERT_TRUE(LaunchProgram(kCmd, "/c cd> " + out, c.givenDir ? dir_ : std::string()));
        const std::string expected = c.givenDir ? dir_ : ownDir_;
        EXPECT_EQ(lstrcmpiA(WithoutLineEnd(WaitForFile(out)).c_str(), expected.c_str()), 0)
            << WaitForFile(out) << " vs " << expected;
    }
}

// A document is no program: the process stage fails and the shell opens it with the default
// verb of its type, in the document's own folder rather than in ours.
TEST_F(LaunchProgramTest, ShellOpensADocumentInItsOwnFolder) {
    const std::string document = MakeDocument("list");

    ASSERT_TRUE(LaunchProgram(document));
    EXPECT_EQ(lstrcmpiA(WithoutLineEnd(WaitForFile(document + ".cwd")).c_str(), dir_.c_str()), 0);
}

// Both handles of a started process are closed at once, whichever stage started it: no handle
// of this process names another process or a thread of one once LaunchProgram has returned.
// (Wine reports no handle count, so the handle table is probed value by value.)
TEST_F(LaunchProgramTest, KeepsNoHandleOfTheStartedProgram) {
    const std::string document = MakeDocument("handles");
    const std::string out = dir_ + "\\handles.txt";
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
