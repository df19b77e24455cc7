#include "system/launch_rules.h"

#include <gtest/gtest.h>

namespace {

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

TEST(SysnativePathOf, ReachesTheNativeSystemFolderOnlyFromUnderWow64) {
    const struct {
        const char* what;
        Text windowsDir;
        bool underWow64;
        Text file;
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
