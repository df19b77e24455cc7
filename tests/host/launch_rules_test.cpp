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
