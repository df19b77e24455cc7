// The failure messages of SequenceMatches: each names the first wrong entry by its index and
// says whether it came in the way, did not come, or came as something else.
#include "sequence_match.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Each row runs through one loop, so a new kind of fault needs only a new row. Entries are
// numbered from 0. With CHAR 61 recorded twice, entries 0 and 1 agree, and entry 2 is the surplus
// one: the KEYUP 41 behind it is what the expected list holds at 2.
TEST(SequenceMatches, NamesTheFirstSpuriousMissingOrDifferentEntry) {
    const struct {
        const char* what;
        Lines recorded;
        Lines expected;
        // The tail of a message gives both sizes, recorded first, so a fault named early still
        // shows whether the lists differ in length.
        const char* message;  // nullptr: the two match
    } cases[] = {
        {"equal", {"SETFOCUS", "KEYDOWN 41"}, {"SETFOCUS", "KEYDOWN 41"}, nullptr},
        {"both empty", {}, {}, nullptr},
        {"spurious at the end",
         {"KEYDOWN 41", "KEYUP 41", "KEYUP 10"},
         {"KEYDOWN 41", "KEYUP 41"},
         "message 2 (spurious): \"KEYUP 10\"; 3 recorded, 2 expected"},
        {"spurious in the middle",
         {"KEYDOWN 41", "CHAR 61", "CHAR 61", "KEYUP 41"},
         {"KEYDOWN 41", "CHAR 61", "KEYUP 41"},
         "message 2 (spurious): \"CHAR 61\"; 4 recorded, 3 expected"},
        {"everything spurious",
         {"SETFOCUS"},
         {},
         "message 0 (spurious): \"SETFOCUS\"; 1 recorded, 0 expected"},
        {"missing at the end",
         {"KEYDOWN 41"},
         {"KEYDOWN 41", "KEYUP 41"},
         "message 1 (missing): \"KEYUP 41\"; 1 recorded, 2 expected"},
        {"missing in the middle",
         {"SETFOCUS", "KEYUP 41", "KEYUP 12"},
         {"SETFOCUS", "KEYDOWN 41", "KEYUP 41", "KEYUP 12"},
         "message 1 (missing): \"KEYDOWN 41\"; 3 recorded, 4 expected"},
        {"nothing recorded",
         {},
         {"SETFOCUS"},
         "message 0 (missing): \"SETFOCUS\"; 0 recorded, 1 expected"},
        {"a different entry",
         {"KEYDOWN 41", "KEYUP 42", "KEYUP 10"},
         {"KEYDOWN 41", "KEYUP 41", "KEYUP 10"},
         "message 1: recorded \"KEYUP 42\", expected \"KEYUP 41\"; 3 recorded, 3 expected"},
        {"a different entry and a spurious one after it: the first fault is named",
         {"KEYDOWN 41", "KEYUP 42", "CHAR 61", "KEYUP 10"},
         {"KEYDOWN 41", "KEYUP 41", "KEYUP 10"},
         "message 1: recorded \"KEYUP 42\", expected \"KEYUP 41\"; 4 recorded, 3 expected"},
        {"an empty entry shows",
         {"a", "", "b"},
         {"a", "b"},
         "message 1 (spurious): \"\"; 3 recorded, 2 expected"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const testing::AssertionResult result = SequenceMatches(c.recorded, c.expected, "message");
        // The cast makes EXPECT_EQ compare two bools, since the result carries a message besides
        // its outcome.
        EXPECT_EQ(static_cast<bool>(result), c.message == nullptr);
        // A match has to leave its message empty. The null pointer of such a row is turned into ""
        // first, because constructing a std::string from a null pointer is undefined.
        EXPECT_EQ(result.message(), std::string(c.message != nullptr ? c.message : ""));
    }
}

// Entries of any comparable type, written by the caller's printer; "entry" when unnamed.
TEST(SequenceMatches, WritesEntriesWithTheGivenPrinter) {
    // %X takes an unsigned int, hence the cast. Sixteen bytes are enough for any int: the prefix,
    // at most eight digits and the closing zero byte make 11.
    const auto hex = [](int value) {
        char text[16];
        std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(value));
        return std::string(text);
    };
    const std::vector<int> recorded = {0x10, 0x41, 0x11};
    EXPECT_EQ(SequenceMatches(recorded, {0x10, 0x41}, "key", hex).message(),
              std::string("key 2 (spurious): 0x11; 3 recorded, 2 expected"));
    // With no printer given, the ints are written in decimal, so 0x41 against 0x42 reads as 65
    // against 66.
    EXPECT_EQ(SequenceMatches(recorded, {0x10, 0x42, 0x11}).message(),
              std::string("entry 1: recorded 65, expected 66; 3 recorded, 3 expected"));
    EXPECT_TRUE(SequenceMatches(recorded, {0x10, 0x41, 0x11}));
}

}  // namespace
