// One attempt to pop the menu up: whether it has worked, has been refused, or is still to be
// waited for, from what the toolkit shows of it and what the user has done with it.
#pragma once

#include <cstdint>

enum class PopupAttempt {
    Waiting,  // not on the screen yet: look again
    Shown,    // the menu is the user's from now on
    Refused,  // the menu will not come (another client holds a grab): try again later
};

// `answered`: a key or a button of the user's has reached the menu since the attempt began (a
// key pressed the moment it showed may already have chosen an item or dismissed it, which is
// the user's answer, not a refusal); `onScreen`: the menu's window is mapped now; `visible`:
// the menu is still up (the toolkit drops a menu at once when it cannot grab, and a
// compositor may dismiss one it will not give the keyboard: both are worth another try);
// `elapsedMs` since the attempt began, and how long a menu may take to come on the screen.
// (false, false, true, 10, 200) -> Waiting; (false, true, true, 5, 200) -> Shown;
// (true, false, false, 30, 200) -> Shown; (false, false, false, 0, 200) -> Refused;
// (false, false, true, 200, 200) -> Refused
PopupAttempt JudgePopupAttempt(bool answered, bool onScreen, bool visible, uint32_t elapsedMs,
                               uint32_t mapWaitMs);
