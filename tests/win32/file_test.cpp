// Menu files on a real file system: the size query, opening with read sharing only, and
// loading through the block refill.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "menu/menu_file_io.h"
#include "support/win32_test_support.h"
#include "text/wide_win32.h"

namespace {

class MenuFileOnDisk : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(folder_.made()) << folder_.path(); }

    std::string Path(const std::string& name) const { return folder_.Path(name); }

    // `name` in UTF-8: any character works.
    std::string WriteFile(const std::string& name, const std::string& bytes) {
        const std::string path = Path(name);
        EXPECT_TRUE(WriteWholeFile(path, bytes)) << path;
        return path;
    }

    // A file of `size` bytes, `head` and then zero bytes that take no disk space; "" when the
    // file system cannot make one.
    std::string MakeSparseFile(const std::string& name, int64_t size, const std::string& head) {
        const std::string path = WriteFile(name, head);
        HANDLE file = CreateFileW(Widen(path).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_NE(file, INVALID_HANDLE_VALUE) << path;
        LARGE_INTEGER end;
        end.QuadPart = size;
        const bool grown = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
        CloseHandle(file);
        return grown ? path : std::string();
    }

    std::string MakeDirectory(const std::string& name) {
        const std::string path = Path(name);
        EXPECT_TRUE(CreateDirectoryW(Widen(path).c_str(), nullptr)) << path;
        return path;
    }

    TempFolder folder_{"file_test"};
};

// The first drive letter with nothing behind it, as "q:".
std::string UnusedDrive() {
    const DWORD drives = GetLogicalDrives();
    for (int letter = 25; letter >= 3; --letter) {
        if ((drives & (1u << letter)) == 0) {
            return std::string(1, static_cast<char>('a' + letter)) + ":";
        }
    }
    return "";
}

TEST_F(MenuFileOnDisk, QueryPathSizeTellsFilesDirectoriesAndDrivesApart) {
    const std::string file = WriteFile("menu.pop", std::string(1234, 'x'));
    const std::string empty = WriteFile("empty.pop", "");
    const std::string folder = MakeDirectory("notepad.pop");
    const std::string missingDrive = UnusedDrive();
    ASSERT_FALSE(missingDrive.empty());
    const struct {
        std::string path;
        int64_t expected;
    } cases[] = {
        {file, 1234},
        {empty, 0},
        {file + "\\\\", 1234},  // trailing backslashes are dropped before the search
        {folder, -2},
        {folder + "\\", -2},
        {folder + "\\\\\\", -2},
        {folder_.path(), -2},
        {"c:", -2},
        {"C:\\", -2},
        {missingDrive, -1},
        {missingDrive + "\\", -1},
        {Path("missing.pop"), -1},
        {Path("missing\\menu.pop"), -1},
        {"", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(QueryPathSize(c.path), c.expected);
    }
}

TEST_F(MenuFileOnDisk, QueryPathSizeJoinsBothHalvesOfALargeSize) {
    // A sparse file of 5 GiB and 3 bytes costs no disk space.
    const std::string path = MakeSparseFile("large.pop", (5LL << 30) + 3, "");
    if (path.empty()) {
        GTEST_SKIP() << "the file system cannot hold a file of 5 GiB";
    }
    EXPECT_EQ(QueryPathSize(path), (5LL << 30) + 3);
}

TEST_F(MenuFileOnDisk, LoadMenuLinesReadsAcrossBlocksAndClosesTheFile) {
    // The CR LF pair straddles the first refill; the long line spans three blocks.
    const std::string head(kLineReaderBlockSize - 1, 'h');
    const std::string longLine(10000, 'L');
    const std::string path =
        WriteFile("menu.pop", head + "\r\n  Item=keys  \r\n\r\n" + longLine + "\rlast");
    MenuLineList lines;
    ASSERT_TRUE(LoadMenuLines(path, lines));
    EXPECT_EQ(lines, (MenuLineList{head, "Item=keys", longLine, "last"}));

    // Closed again: a writer that shares nothing can open it now.
    HANDLE writer = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(writer, INVALID_HANDLE_VALUE);
    CloseHandle(writer);
}

TEST_F(MenuFileOnDisk, LoadMenuLinesFailsOnlyWhenTheFileCannotBeOpened) {
    const std::string empty = WriteFile("empty.pop", "");
    const std::string blank = WriteFile("blank.pop", " \r\n\n   \r");
    const std::string folder = MakeDirectory("folder.pop");
    const struct {
        std::string path;
        bool opened;
    } cases[] = {
        {empty, true}, {blank, true}, {folder, false}, {Path("missing.pop"), false}, {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        MenuLineList lines;
        EXPECT_EQ(LoadMenuLines(c.path, lines), c.opened);
        EXPECT_TRUE(lines.empty());
    }
}

TEST_F(MenuFileOnDisk, OpenIsRefusedWhileAWriterHoldsTheFile) {
    const std::string path = WriteFile("held.pop", "a\nb\n");
    HANDLE writer = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    LineReader reader;
    EXPECT_FALSE(LineReaderOpen(path, reader));
    MenuLineList lines;
    EXPECT_FALSE(LoadMenuLines(path, lines));
    EXPECT_TRUE(lines.empty());
    CloseHandle(writer);

    // Once the writer has gone the file opens, and while it is read other readers may open
    // it too, writers may not.
    ASSERT_TRUE(LineReaderOpen(path, reader));
    HANDLE otherReader = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(otherReader, INVALID_HANDLE_VALUE);
    CloseHandle(otherReader);
    HANDLE lateWriter = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_EQ(lateWriter, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    if (lateWriter != INVALID_HANDLE_VALUE) {
        CloseHandle(lateWriter);
    }
    EXPECT_EQ(LineReaderNext(reader), "a");
    LineReaderClose(reader);
    EXPECT_TRUE(reader.Block.empty());
}

TEST_F(MenuFileOnDisk, NamesOutsideTheAnsiCodePageAreFoundAndRead) {
    // "Анна" and a euro sign: the first is outside code page 1252, the second inside it.
    const std::string folderName = "\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0";
    const std::string folder = MakeDirectory(folderName);
    const std::string path = WriteFile(folderName + "\\\xE2\x82\xAC menu.pop", "a=b\r\nc\r\n");

    EXPECT_EQ(QueryPathSize(path), 8);
    EXPECT_EQ(QueryPathSize(folder), -2);
    EXPECT_EQ(QueryPathSize(folder + "\\missing.pop"), -1);
    MenuLineList lines;
    ASSERT_TRUE(LoadMenuLines(path, lines));
    EXPECT_EQ(lines, (MenuLineList{"a=b", "c"}));
}

TEST_F(MenuFileOnDisk, LoadMenuLinesSaysTheEncodingAndGivesUtf8) {
    const struct {
        const char* name;
        std::string bytes;
        MenuEncoding encoding;
        MenuLineList expected;
    } cases[] = {
        {"ASCII", "Hi=hello\r\n", MenuEncoding::Ansi, {"Hi=hello"}},
        // The test prefix runs with code page 1252: E9 is e acute, 80 the euro sign.
        {"ANSI", "Caf\xE9=5 \x80\r\n", MenuEncoding::Ansi, {"Caf\xC3\xA9=5 \xE2\x82\xAC"}},
        {"UTF-8",
         "Caf\xC3\xA9=\xF0\x9F\x98\x80",
         MenuEncoding::Utf8,
         {"Caf\xC3\xA9=\xF0\x9F\x98\x80"}},
        {"UTF-8 with mark", "\xEF\xBB\xBF>Title\r\n<", MenuEncoding::Utf8WithMark, {">Title", "<"}},
        // The first line is converted once the second has shown the file to be ANSI.
        {"ANSI after a line that looks like UTF-8",
         "Caf\xC3\xA9\r\nx=\xE9\r\n",
         MenuEncoding::Ansi,
         {"Caf\xC3\x83\xC2\xA9", "x=\xC3\xA9"}},
    };
    ASSERT_EQ(GetACP(), 1252u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = WriteFile(std::string(c.name) + ".pop", c.bytes);
        MenuLineList lines;
        MenuEncoding encoding = MenuEncoding::Utf8;
        ASSERT_TRUE(LoadMenuLines(path, lines, &encoding));
        EXPECT_EQ(encoding, c.encoding);
        EXPECT_EQ(lines, c.expected);
    }
}

TEST_F(MenuFileOnDisk, LoadMenuLinesRefusesAFileBeyondTheSizeLimit) {
    // The file begins with a line, so a file that was read shows it.
    const struct {
        const char* name;
        int64_t size;
        bool loaded;
        MenuLineList lines;
    } cases[] = {
        {"exactly the limit", static_cast<int64_t>(kMenuFileSizeLimit), true, {"kept", "go=x"}},
        {"one byte more", static_cast<int64_t>(kMenuFileSizeLimit) + 1, false, {"kept"}},
        {"4 GiB and one byte", (4LL << 30) + 1, false, {"kept"}},  // beyond 32 bits too
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = MakeSparseFile(std::string(c.name) + ".pop", c.size, "go=x\r\n");
        if (path.empty()) {
            GTEST_SKIP() << "the file system cannot hold a file of " << c.size << " bytes";
        }
        MenuLineList lines = {"kept"};  // lines that were there before stay, and only they
        EXPECT_EQ(LoadMenuLines(path, lines), c.loaded);
        EXPECT_EQ(lines, c.lines);
    }
}

// A file that grows while it is read, as the reader of a real file sees it: the size asked
// before the read is within a (small) limit, the bytes read are not. The byte read past the
// limit tells, and the file's lines are dropped while the caller's stay.
TEST_F(MenuFileOnDisk, AFileThatGrowsPastTheLimitWhileReadIsRefused) {
    const std::string path = WriteFile("grown.pop", "one\r\ntwo\r\nthree\r\nfour\r\n");
    const struct {
        const char* name;
        size_t limit;
        bool read;
        MenuLineList lines;
    } cases[] = {
        {"the whole file within the limit", 24, true, {"kept", "one", "two", "three", "four"}},
        {"grown past the limit", 12, false, {"kept"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LineReader reader;
        ASSERT_TRUE(LineReaderOpen(path, reader));
        reader.ByteLimit = c.limit;
        MenuLineList lines = {"kept"};
        EXPECT_EQ(ReadMenuLinesWithinLimit(reader, 10, lines), c.read);
        EXPECT_EQ(lines, c.lines);
        LineReaderClose(reader);
    }
}

}  // namespace
