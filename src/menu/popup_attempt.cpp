/*
 * Judges a single look at the menu without keeping state, so callers can poll it.
 */
#include "menu/popup_attempt.h"

PopupAttempt JudgePopupAttempt(bool answered, bool onScreen, bool visible, uint32_t elapsedMs,
                               uint32_t mapWaitMs) {
    // Tested before the time limit: a menu mapped late still counts.
    if (answered || (visible && onScreen)) {
        return PopupAttempt::Shown;
    }
    if (!visible || elapsedMs >= mapWaitMs) {
        return PopupAttempt::Refused;
    }
    return PopupAttempt::Waiting;
}
