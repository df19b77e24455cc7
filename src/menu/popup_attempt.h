// One attempt to pop the menu up: whether it has worked, has been refused, or is still to be
// waited for, from what the toolkit shows of it.
#pragma once

#include <cstdint>

enum class PopupAttempt {
    Waiting,  // not on the screen yet: look again
    Shown,    // the menu has been on the screen: the user's from now on
    Refused,  // the menu will not come (another client holds a grab): try again later
};

// `mapped`: the menu's window has been on the screen at some moment since the attempt began,
// whatever has happened to it since (a key pressed at once may already have chosen an item or
// dismissed the menu, which is the user's answer, not a refusal); `visible`: the menu is still
// up (the toolkit drops a menu at once when it cannot grab); `elapsedMs` since the attempt
// began, and how long a menu may take to come on the screen.
// (false, true, 10, 200) -> Waiting; (true, false, 30, 200) -> Shown;
// (false, false, 0, 200) -> Refused; (false, true, 200, 200) -> Refused
PopupAttempt JudgePopupAttempt(bool mapped, bool visible, uint32_t elapsedMs, uint32_t mapWaitMs);
