/*
 * Pins the text rules behind a launch on Windows. LaunchCommandLine builds the command line of a
 * process, ShellWorkingDir cuts the folder out of a path, and SysnativePathOf rewrites a System32
 * path for a 32-bit program on 64-bit Windows. DecideWindowsLaunch gives the whole plan: a command
 * line for starting a process, and the file, parameters and directory for the shell. The rows are
 * plain strings and a callback answers whether a file exists, so the tests start nothing and read
 * no disk.
 */
#include "system/launch_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

// A file that already begins with a quote gets none added, even when no closing quote follows. One
// space goes in only when there are parameters, and their own blanks stay: " -x" ends up behind
// two spaces, the separator and its own.
TEST(LaunchCommandLine, QuotesTheFileAndAppendsParametersVerbatim) {
    const struct {
        Text file, parameters, expected;
    } cases[] = {
        {"notepad.exe", "c:\\tools\\default.pop", "\"notepad.exe\" c:\\tools\\default.pop"},
        {"D:\\Tools\\app.exe", "", "\"D:\\Tools\\app.exe\""},  // no trailing space
        {"D:\\Tools\\app.exe", " -x", "\"D:\\Tools\\app.exe\"  -x"},
        {"a.exe", "c:\\my dir\\f.txt  ", "\"a.exe\" c:\\my dir\\f.txt  "},  // nothing quoted
        {"\"c:\\my dir\\a.exe\"", "-x", "\"c:\\my dir\\a.exe\" -x"},        // already quoted
        {"\"half", "", "\"half"},
        {"c:/tools/app.exe", "", "\"c:/tools/app.exe\""},
        {"", "", "\"\""},
        // UTF-8 passes through whole ("C:\Тест\a.exe", parameters "é").
        {"C:\\\xD0\xA2\xD0\xB5\xD1\x81\xD1\x82\\a.exe", "\xC3\xA9",
         "\"C:\\\xD0\xA2\xD0\xB5\xD1\x81\xD1\x82\\a.exe\" \xC3\xA9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + " | " + c.parameters);
        EXPECT_EQ(LaunchCommandLine(c.file, c.parameters), c.expected);
    }
}

// The result keeps its trailing backslash. In "c:\docs/list.txt" the last backslash is at index 2,
// so "c:\" is left; in "a\" it is at index 1 and counts; in "\run.exe" it is at index 0 and the
// result is empty.
TEST(ShellWorkingDir, KeepsUpToTheLastBackslashAfterTheFirstByte) {
    const struct {
        Text file, expected;
    } cases[] = {
        {"D:\\docs\\list.txt", "D:\\docs\\"},
        {"D:\\a\\b\\c.txt", "D:\\a\\b\\"},
        {"\\\\server\\share\\f.txt", "\\\\server\\share\\"},
        {"c:\\dir\\", "c:\\dir\\"},
        {"a\\", "a\\"},
        {"\\run.exe", ""},  // the only backslash is the first byte
        {"\\", ""},
        {"notepad.exe", ""},
        {"c:/docs/list.txt", ""},  // forward slashes do not count
        {"c:\\docs/list.txt", "c:\\"},
        {"", ""},
        // No byte of a UTF-8 sequence is a backslash: "C:\Тест\x.txt" -> "C:\Тест\".
        {"C:\\\xD0\xA2\xD0\xB5\xD1\x81\xD1\x82\\x.txt", "C:\\\xD0\xA2\xD0\xB5\xD1\x81\xD1\x82\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(ShellWorkingDir(c.file), c.expected);
    }
}

}  // namespace

namespace {

// Windows redirects System32 to SysWOW64 for a 32-bit process, and Sysnative is the alias by which
// such a process reaches the 64-bit folder. The folder is matched without regard to case, but the
// result takes its beginning from windowsDir and its tail from the file as written:
// "C:\WINDOWS\SYSTEM32\BASH.EXE" becomes "C:\Windows\Sysnative\BASH.EXE".
TEST(SysnativePathOf, ReachesTheNativeSystemFolderOnlyFromUnderWow64) {
    const struct {
        const char* what;
        // May end in a backslash or not; the result has a single one before Sysnative either way.
        // When it is empty there is nothing to match against and no path is rewritten.
        Text windowsDir;
        bool underWow64;
        Text file;
        // Empty means that the path is to be used as it is. This covers a folder that merely
        // starts with the same letters, such as system32x, and the system folder with no name
        // after it.
        Text expected;
    } rows[] = {
        {"a program of the system folder", "C:\\Windows", true, "c:\\windows\\system32\\wsl.exe",
         "C:\\Windows\\Sysnative\\wsl.exe"},
        {"the folder written in capitals", "C:\\Windows", true, "C:\\WINDOWS\\SYSTEM32\\BASH.EXE",
         "C:\\Windows\\Sysnative\\BASH.EXE"},
        {"the Windows folder with its backslash", "C:\\Windows\\", true,
         "c:\\windows\\system32\\wsl.exe", "C:\\Windows\\Sysnative\\wsl.exe"},
        {"a program in a folder below", "C:\\Windows", true,
         "C:\\Windows\\System32\\OpenSSH\\ssh.exe", "C:\\Windows\\Sysnative\\OpenSSH\\ssh.exe"},
        {"another drive's Windows", "D:\\WINNT", true, "d:\\winnt\\system32\\cmd.exe",
         "D:\\WINNT\\Sysnative\\cmd.exe"},
        {"not under WOW64: as it is", "C:\\Windows", false, "c:\\windows\\system32\\wsl.exe", ""},
        {"the 32-bit folder itself", "C:\\Windows", true, "c:\\windows\\syswow64\\cmd.exe", ""},
        {"a folder named like it", "C:\\Windows", true, "c:\\windows\\system32x\\a.exe", ""},
        {"the Windows folder", "C:\\Windows", true, "c:\\windows\\notepad.exe", ""},
        {"the system folder alone", "C:\\Windows", true, "c:\\windows\\system32\\", ""},
        {"another Windows folder", "C:\\Windows", true, "d:\\windows\\system32\\wsl.exe", ""},
        {"a bare name", "C:\\Windows", true, "wsl.exe", ""},
        {"forward slashes", "C:\\Windows", true, "c:/windows/system32/wsl.exe", ""},
        {"already through Sysnative", "C:\\Windows", true, "c:\\windows\\sysnative\\wsl.exe", ""},
        {"no Windows folder known", "", true, "c:\\windows\\system32\\wsl.exe", ""},
        {"an empty file", "C:\\Windows", true, "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(SysnativePathOf(row.windowsDir, row.underWow64, row.file), row.expected);
    }
}

}  // namespace

namespace {

// The files of a made-up 64-bit Windows, as the 32-bit program sees them through Sysnative.
const Text kNativeFiles[] = {
    "C:\\Windows\\Sysnative\\wsl.exe",
    "C:\\Windows\\Sysnative\\cmd.exe",
    "C:\\Windows\\Sysnative\\drivers\\etc\\hosts",
};

// The two stages can get different paths. For "c:\windows\system32\wsl.exe" under WOW64 the
// command line names the Sysnative file, while the shell file and directory keep the System32
// spelling. When the native file does not exist, the command line keeps the written path too.
TEST(DecideWindowsLaunch, StartsTheProgramAndHandsTheShellTheFileAsWritten) {
    const struct {
        const char* what;
        Text file, parameters;
        bool underWow64;
        Text commandLine, shellFile, shellDirectory;
        Text asked;  // the one path whose existence is asked, "" when none is
    } rows[] = {
        {"a plain program", "notepad.exe", "", false, "\"notepad.exe\"", "notepad.exe", "", ""},
        {"a program with parameters", "notepad.exe", "c:\\tools\\default.pop", false,
         "\"notepad.exe\" c:\\tools\\default.pop", "notepad.exe", "", ""},
        {"parameters with their blanks", "D:\\Tools\\app.exe", " -x  ", false,
         "\"D:\\Tools\\app.exe\"  -x  ", "D:\\Tools\\app.exe", "D:\\Tools\\", ""},
        {"a path with spaces", "C:\\Program Files\\Tool\\tool.exe", "", false,
         "\"C:\\Program Files\\Tool\\tool.exe\"", "C:\\Program Files\\Tool\\tool.exe",
         "C:\\Program Files\\Tool\\", ""},
        {"a quoted path", "\"c:\\my dir\\a.exe\"", "-x", false, "\"c:\\my dir\\a.exe\" -x",
         "\"c:\\my dir\\a.exe\"", "\"c:\\my dir\\", ""},
        {"a document", "D:\\docs\\list.txt", "", false, "\"D:\\docs\\list.txt\"",
         "D:\\docs\\list.txt", "D:\\docs\\", ""},
        {"a folder", "D:\\docs", "", false, "\"D:\\docs\"", "D:\\docs", "D:\\", ""},
        {"nothing", "", "", true, "\"\"", "", "", ""},
        {"a program of the system folder under WOW64", "c:\\windows\\system32\\wsl.exe", "-l", true,
         "\"C:\\Windows\\Sysnative\\wsl.exe\" -l", "c:\\windows\\system32\\wsl.exe",
         "c:\\windows\\system32\\", "C:\\Windows\\Sysnative\\wsl.exe"},
        {"no native file of that name", "c:\\windows\\system32\\missing.exe", "", true,
         "\"c:\\windows\\system32\\missing.exe\"", "c:\\windows\\system32\\missing.exe",
         "c:\\windows\\system32\\", "C:\\Windows\\Sysnative\\missing.exe"},
        {"a folder of the system folder under WOW64", "c:\\windows\\system32\\drivers", "", true,
         "\"c:\\windows\\system32\\drivers\"", "c:\\windows\\system32\\drivers",
         "c:\\windows\\system32\\", "C:\\Windows\\Sysnative\\drivers"},
        {"not under WOW64", "c:\\windows\\system32\\wsl.exe", "-l", false,
         "\"c:\\windows\\system32\\wsl.exe\" -l", "c:\\windows\\system32\\wsl.exe",
         "c:\\windows\\system32\\", ""},
        {"a bare name under WOW64", "cmd.exe", "", true, "\"cmd.exe\"", "cmd.exe", "", ""},
        {"another folder under WOW64", "C:\\Windows\\notepad.exe", "", true,
         "\"C:\\Windows\\notepad.exe\"", "C:\\Windows\\notepad.exe", "C:\\Windows\\", ""},
        // The process stage fails on a document; the shell gets the System32 path, which the
        // 64-bit application that opens it can read.
        {"a document of the system folder under WOW64",
         "C:\\Windows\\System32\\drivers\\etc\\hosts", "", true,
         "\"C:\\Windows\\Sysnative\\drivers\\etc\\hosts\"",
         "C:\\Windows\\System32\\drivers\\etc\\hosts", "C:\\Windows\\System32\\drivers\\etc\\",
         "C:\\Windows\\Sysnative\\drivers\\etc\\hosts"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<Text> asked;
        // Stands in for the disk and notes each path it is asked about. It compares exactly, case
        // included, so the rewritten path must come in the spelling of kNativeFiles. The folder
        // "drivers" is not in that list, hence its row keeps the System32 path on the command
        // line.
        const auto isFile = [&asked](const Text& path) {
            asked.push_back(path);
            return std::find(std::begin(kNativeFiles), std::end(kNativeFiles), path) !=
                   std::end(kNativeFiles);
        };
        const WindowsLaunch launch = DecideWindowsLaunch(
            row.file, row.parameters, Wow64View{"C:\\Windows", row.underWow64}, isFile);
        EXPECT_EQ(launch.CommandLine, row.commandLine);
        EXPECT_EQ(launch.ShellFile, row.shellFile);
        // The shell gets the parameters exactly as written, outer blanks included, without the
        // separating space of the command line.
        EXPECT_EQ(launch.ShellParameters, row.parameters);
        EXPECT_EQ(launch.ShellDirectory, row.shellDirectory);
        // Checks the number of questions as well as the path: a path that needs no rewriting must
        // cause no question at all. An empty asked therefore stands for an empty list, not for a
        // list with one empty path.
        EXPECT_EQ(asked, row.asked.empty() ? std::vector<Text>() : std::vector<Text>{row.asked});
    }
}

}  // namespace
