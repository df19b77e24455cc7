#include "menu/popup_attempt.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* Name;
    bool Answered;
    bool OnScreen;
    bool Visible;
    uint32_t ElapsedMs;
    PopupAttempt Expected;
};

TEST(JudgePopupAttempt, AMenuTheUserHasAnsweredIsShownWhateverItShowsNow) {
    const uint32_t wait = 200;
    const Case cases[] = {
        {"not on the screen yet", false, false, true, 0, PopupAttempt::Waiting},
        {"not yet, just before the bound", false, false, true, wait - 1, PopupAttempt::Waiting},
        {"on the screen and up", false, true, true, 5, PopupAttempt::Shown},
        // An access key or Escape pressed the moment the menu showed: it is closed again
        // before the attempt has looked, and that is the user's answer.
        {"answered, closed since", true, false, false, 30, PopupAttempt::Shown},
        {"answered late, closed since", true, false, false, wait + 50, PopupAttempt::Shown},
        {"answered while still up", true, true, true, 5, PopupAttempt::Shown},
        {"dropped without ever showing (a grab held elsewhere)", false, false, false, 0,
         PopupAttempt::Refused},
        // Mapped, then dismissed with no key or click of the user's (a compositor that will
        // not give it the keyboard): tried again, not taken for an empty answer.
        {"dismissed on the screen, unanswered", false, true, false, 10, PopupAttempt::Refused},
        {"never on the screen within the bound", false, false, true, wait, PopupAttempt::Refused},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JudgePopupAttempt(c.Answered, c.OnScreen, c.Visible, c.ElapsedMs, wait),
                  c.Expected)
            << c.Name;
    }
}

}  // namespace
