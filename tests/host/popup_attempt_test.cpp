#include "menu/popup_attempt.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* Name;
    bool Mapped;
    bool Visible;
    uint32_t ElapsedMs;
    PopupAttempt Expected;
};

TEST(JudgePopupAttempt, AMenuOnceOnTheScreenIsShownWhateverHappenedToItSince) {
    const uint32_t wait = 200;
    const Case cases[] = {
        {"not on the screen yet", false, true, 0, PopupAttempt::Waiting},
        {"not yet, just before the bound", false, true, wait - 1, PopupAttempt::Waiting},
        {"on the screen and up", true, true, 5, PopupAttempt::Shown},
        // An access key or Escape pressed the moment the menu showed: it is closed again
        // before the attempt has looked, and that is the user's answer.
        {"on the screen, closed since", true, false, 30, PopupAttempt::Shown},
        {"on the screen late, closed since", true, false, wait + 50, PopupAttempt::Shown},
        {"dropped without ever showing (a grab held elsewhere)", false, false, 0,
         PopupAttempt::Refused},
        {"never on the screen within the bound", false, true, wait, PopupAttempt::Refused},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JudgePopupAttempt(c.Mapped, c.Visible, c.ElapsedMs, wait), c.Expected) << c.Name;
    }
}

}  // namespace
