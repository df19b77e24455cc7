#include "keys/key_pacing.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The steps of a run of events, one letter each: P a key's press, r anything else; the
// answer H (hold), F (flush) or S (settle) for each.
std::string Steps(const std::string& events) {
    KeyPacing pacing;
    std::string out;
    for (const char event : events) {
        switch (pacing.After(event == 'P')) {
            case AfterEvent::Hold:
                out += 'H';
                break;
            case AfterEvent::Flush:
                out += 'F';
                break;
            case AfterEvent::Settle:
                out += 'S';
                break;
        }
    }
    return out;
}

std::string Repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}

TEST(KeyPacing, HoldsEveryPressForTheEventBehindItAndSettlesEverySixteenEvents) {
    struct Case {
        const char* Name;
        std::string Events;
        std::string Steps;
    };
    const Case cases[] = {
        {"press and release", "Pr", "HF"},
        {"eight keys: the sixteenth event settles", Repeat("Pr", 8), Repeat("HF", 7) + "HS"},
        // A modifier held over two keys: every press waits for a release.
        {"presses in a row", "PPrPrr", "HHFHFF"},
        {"the sixteenth event a press: the settle waits for its release", Repeat("r", 15) + "Pr",
         Repeat("F", 15) + "HS"},
        {"the count starts again after a settle", Repeat("Pr", 9), Repeat("HF", 7) + "HSHF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Steps(c.Events), c.Steps) << c.Name;
    }
}

TEST(KeyPacing, SettledStartsTheCountAgain) {
    KeyPacing pacing;
    for (int i = 0; i < 10; ++i) {
        pacing.After(false);
    }
    pacing.Settled();
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(pacing.After(false), AfterEvent::Flush) << i;
    }
    EXPECT_EQ(pacing.After(false), AfterEvent::Settle);
}

}  // namespace
