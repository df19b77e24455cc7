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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(ShellWorkingDir(c.file), c.expected);
    }
}

}  // namespace
