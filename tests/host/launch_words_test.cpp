#include "system/launch_words.h"

#include <gtest/gtest.h>

namespace {

using Words = std::vector<Text>;

TEST(SplitLaunchWords, SplitsAtBlanksAndGroupsDoubleQuotedText) {
    const struct {
        const char* label;
        Text launchText;
        Words expected;
    } rows[] = {
        {"one word", "mousepad", {"mousepad"}},
        {"runs of blanks", "  /usr/bin/gedit \t -s   notes ", {"/usr/bin/gedit", "-s", "notes"}},
        {"quoted path with a space", "\"/opt/my app/run\" -x", {"/opt/my app/run", "-x"}},
        {"quotes inside a word join", "a\"b c\"d", {"ab cd"}},
        {"quoted tab kept", "\"a\tb\"", {"a\tb"}},
        {"empty quotes are a word", "run \"\" x", {"run", "", "x"}},
        {"empty quotes at the end", "run \"\"", {"run", ""}},
        {"open quote runs to the end", "run \"a b", {"run", "a b"}},
        {"lone quote is an empty word", "\"", {""}},
        {"nothing but blanks", " \t ", {}},
        {"empty text", "", {}},
        {"no variables", "echo $HOME ${X}", {"echo", "$HOME", "${X}"}},
        {"no wildcards, no tilde", "ls *.pop ~/x", {"ls", "*.pop", "~/x"}},
        {"single quotes are ordinary", "say 'a b'", {"say", "'a", "b'"}},
        {"backslash is ordinary", "a\\ b \"c\\\"d", {"a\\", "b", "c\\d"}},
        {"UTF-8 passes whole",
         "\"/home/\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0/\xC3\xA9 t\"",
         {"/home/\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0/\xC3\xA9 t"}},
        {"URL stays one word", "https://example.org/?a=1&b=2", {"https://example.org/?a=1&b=2"}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(SplitLaunchWords(row.launchText), row.expected) << row.label;
    }
}

}  // namespace
