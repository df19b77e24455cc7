/*
 * Pins how a launch text is understood on Linux. SplitLaunchWords cuts it into words, with double
 * quotes for grouping and none of a shell's expansions. DecideLinuxLaunch asks a predicate about
 * the first word and either starts a program with those words or opens the whole text as a
 * document.
 */
#include "system/launch_words.h"

#include <gtest/gtest.h>

namespace {

using Words = std::vector<Text>;

TEST(SplitLaunchWords, SplitsAtBlanksAndGroupsDoubleQuotedText) {
    const struct {
        const char* label;
        Text launchText;
        // No words and one empty word are different results: blanks alone give an empty list,
        // while a lone quote gives a list with one empty word.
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

// The programs of a made-up system: the only words the rule may start.
bool IsMadeUpProgram(const Text& word) {
    // Compares the whole word with its quotes already removed, so "shx" is no match and the path
    // with a space is found only if it was quoted.
    return word == "sh" || word == "/opt/my app/run";
}

// Words and Document are filled whichever way the choice falls. Document is the text without its
// outer blanks and tabs but with its quotes and inner blanks: " \ta\tb \t" gives the words a and b
// and the document "a\tb".
TEST(DecideLinuxLaunch, StartsTheFirstWordWhenItIsAProgramElseOpensTheText) {
    const struct {
        const char* label;
        Text launchText;
        bool startsProgram;
        Words words;
        Text document;
    } rows[] = {
        {"a program on PATH with arguments",
         "sh -c \"echo hi\"",
         true,
         {"sh", "-c", "echo hi"},
         "sh -c \"echo hi\""},
        {"a quoted path to a program",
         " \"/opt/my app/run\" -x ",
         true,
         {"/opt/my app/run", "-x"},
         "\"/opt/my app/run\" -x"},
        {"a document: its first word is no program",
         " notes.txt ",
         false,
         {"notes.txt"},
         "notes.txt"},
        {"a document with blanks in its name stays whole",
         "/home/sam/my notes.txt",
         false,
         {"/home/sam/my", "notes.txt"},
         "/home/sam/my notes.txt"},
        {"a program's name is a word, not a prefix", "shx -c", false, {"shx", "-c"}, "shx -c"},
        {"a URL",
         "https://example.org/a b",
         false,
         {"https://example.org/a", "b"},
         "https://example.org/a b"},
        {"an empty first word is no program", "\"\" sh", false, {"", "sh"}, "\"\" sh"},
        {"outer tabs are blanks too", "\tnotes.txt\t", false, {"notes.txt"}, "notes.txt"},
        {"inner tabs stay in a document", " \ta\tb \t", false, {"a", "b"}, "a\tb"},
        {"nothing", "   ", false, {}, ""},
        {"nothing but blanks of both kinds", " \t \t", false, {}, ""},
    };
    for (const auto& row : rows) {
        // The predicate decides alone what counts as a program, so the result does not depend on
        // what is installed on the machine.
        const LinuxLaunch launch = DecideLinuxLaunch(row.launchText, IsMadeUpProgram);
        EXPECT_EQ(launch.StartsProgram, row.startsProgram) << row.label;
        EXPECT_EQ(launch.Words, row.words) << row.label;
        EXPECT_EQ(launch.Document, row.document) << row.label;
    }
}

}  // namespace
