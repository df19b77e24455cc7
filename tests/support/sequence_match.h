// Recorded traffic against the sequence it must be, for GoogleTest programs on every platform.
//
// The two are walked side by side, as Wine's ok_seq walks recorded calls against expected ones,
// and a failure names the first entry that is wrong by its index (from 0), never the whole
// lists:
//   "message 4 (spurious): "KEYDOWN 41""          recorded, and not expected there: taken out,
//                                                 the rest of the recording is what is expected
//   "message 4 (missing): "CHAR 61""              expected, and not recorded: put in, the rest
//                                                 of the recording is what is expected
//   "message 4: recorded "KEYUP 42", expected "KEYUP 41""   anything else
// followed by how many entries each side holds ("; 12 recorded, 11 expected").
//
//   EXPECT_TRUE(SequenceMatches(recorded, {"SETFOCUS", "KEYDOWN 41"}, "message"));
//
// Entries are compared with == and written with `print` (GoogleTest's printer by default, which
// quotes strings, so an empty or blank entry shows).
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

struct PrintWithGoogleTest {
    template <typename T>
    std::string operator()(const T& entry) const {
        return testing::PrintToString(entry);
    }
};

namespace sequence_match_detail {

// Whether recorded[r...] equals expected[e...] entry for entry, to the end of both.
template <typename T>
bool SameFrom(const std::vector<T>& recorded, size_t r, const std::vector<T>& expected, size_t e) {
    if (recorded.size() - r != expected.size() - e) {
        return false;
    }
    for (; r < recorded.size(); ++r, ++e) {
        if (!(recorded[r] == expected[e])) {
            return false;
        }
    }
    return true;
}

}  // namespace sequence_match_detail

// `expected` takes a braced list: its element type comes from `recorded`.
template <typename T, typename Print = PrintWithGoogleTest>
testing::AssertionResult SequenceMatches(const std::vector<T>& recorded,
                                         const std::vector<T>& expected,
                                         const char* entryName = "entry",
                                         const Print& print = Print()) {
    using sequence_match_detail::SameFrom;
    size_t at = 0;
    while (at < recorded.size() && at < expected.size() && recorded[at] == expected[at]) {
        ++at;
    }
    if (at == recorded.size() && at == expected.size()) {
        return testing::AssertionSuccess();
    }
    std::string what = std::string(entryName) + " " + std::to_string(at);
    const bool spurious =
        at < recorded.size() && (at == expected.size() || SameFrom(recorded, at + 1, expected, at));
    const bool missing = !spurious && at < expected.size() &&
                         (at == recorded.size() || SameFrom(recorded, at, expected, at + 1));
    if (spurious) {
        what += " (spurious): " + print(recorded[at]);
    } else if (missing) {
        what += " (missing): " + print(expected[at]);
    } else {
        what += ": recorded " + print(recorded[at]) + ", expected " + print(expected[at]);
    }
    return testing::AssertionFailure()
           << what << "; " << recorded.size() << " recorded, " << expected.size() << " expected";
}
