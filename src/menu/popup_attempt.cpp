#include "menu/popup_attempt.h"

PopupAttempt JudgePopupAttempt(bool mapped, bool visible, uint32_t elapsedMs, uint32_t mapWaitMs) {
    if (mapped) {
        return PopupAttempt::Shown;
    }
    if (!visible || elapsedMs >= mapWaitMs) {
        return PopupAttempt::Refused;
    }
    return PopupAttempt::Waiting;
}
