// TextLower on Windows goes through CharLowerA, which lowers by the active ANSI code page.
#include <windows.h>

#include <gtest/gtest.h>

#include "text/text.h"

namespace {

TEST(TextLowerWin32, LowersAsciiAndKeepsTheLength) {
    EXPECT_EQ(TextLower("D:\\Program Files\\Tool\\App.EXE"), "d:\\program files\\tool\\app.exe");
    EXPECT_EQ(TextLower(""), "");
}

TEST(TextLowerWin32, LowersBytesAboveTheAsciiRangeByTheCodePage) {
    // The test prefix runs with code page 1252, where 0xC9 is E acute and 0xE9 its small form.
    ASSERT_EQ(GetACP(), 1252u);
    EXPECT_EQ(TextLower("\xC9T\xC9.EXE"), "\xE9t\xE9.exe");
    EXPECT_EQ(TextLower("\xD7\xDF\xF7"), "\xD7\xDF\xF7");  // multiplication sign, sharp s, division
}

TEST(TextLowerWin32, AgreesWithTheWindows1252TableUsedOffWindows) {
    ASSERT_EQ(GetACP(), 1252u);
    Text all;
    for (int b = 1; b < 256; ++b) {
        all += static_cast<char>(b);
    }
    const Text system = TextLower(all);
    const Text table = TextLowerWindows1252(all);
    ASSERT_EQ(system.size(), table.size());
    for (size_t i = 0; i < system.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(static_cast<unsigned char>(system[i]), static_cast<unsigned char>(table[i]));
    }
}

}  // namespace
