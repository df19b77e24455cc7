/*
 * Counts queued events up to a pause; a press that reaches the limit still holds, so the pause
 * comes after the next event that is no press.
 */
#include "keys/key_pacing.h"

AfterEvent KeyPacing::After(bool keyPress) {
    ++sincePause_;
    if (keyPress) {
        return AfterEvent::Hold;
    }
    if (sincePause_ < kEventsPerPause) {
        return AfterEvent::Flush;
    }
    sincePause_ = 0;
    return AfterEvent::Settle;
}
