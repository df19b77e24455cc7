// TextLower on Windows: what a user's program name or folder becomes once lowered, for names
// the ANSI code page holds and names it does not.
#include <gtest/gtest.h>
#include <windows.h>

#include "text/text.h"

namespace {

TEST(TextLowerWin32, LowersNamesWithAnyCharacter) {
    const struct {
        const char* name;
        Text text;
        Text expected;
    } cases[] = {
        {"ASCII path", "D:\\Program Files\\Tool\\App.EXE", "d:\\program files\\tool\\app.exe"},
        {"empty", "", ""},
        {"E acute",
         "D:\\Apps\\\xC3\x89"
         "DITEUR.EXE",
         "d:\\apps\\\xC3\xA9"
         "diteur.exe"},
        {"Cyrillic folder", "C:\\Users\\\xD0\x90\xD0\x9D\xD0\x9D\xD0\x90\\Tools\\QP.EXE",
         "c:\\users\\\xD0\xB0\xD0\xBD\xD0\xBD\xD0\xB0\\tools\\qp.exe"},
        {"Greek", "\xCE\xA9MEGA.EXE", "\xCF\x89mega.exe"},
        {"multiplication sign and small letters stay", "\xC3\x97\xC3\x9F\xC3\xA9",
         "\xC3\x97\xC3\x9F\xC3\xA9"},
        {"emoji stays whole",
         "A\xF0\x9F\x98\x80"
         "B",
         "a\xF0\x9F\x98\x80"
         "b"},
        {"stray bytes stay, letters round them lower", "A\xC9\xD0\x96Z", "a\xC9\xD0\xB6z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextLower(c.text), c.expected);
    }
}

}  // namespace
