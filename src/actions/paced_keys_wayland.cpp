/*
 * Turns the pacing's verdict on each key event into no write, a flush or a roundtrip with a pause.
 */
#include "actions/paced_keys_wayland.h"

#include <wayland-client.h>

#include "system/clock_posix.h"

bool PacedKeys::Queued(bool keyPress) {
    switch (pacing_.After(keyPress)) {
        // Nothing is written here, so a broken connection shows only at a later flush or
        // roundtrip.
        case AfterEvent::Hold:
            return true;
        case AfterEvent::Flush:
            return wl_display_flush(display_) >= 0;
        case AfterEvent::Settle:
            break;
    }
    return Settle(kPauseMs);
}

bool PacedKeys::Settle(uint32_t pauseMs) {
    pacing_.Settled();
    const bool handled = wl_display_roundtrip(display_) >= 0;
    SleepMs(pauseMs);
    return handled;
}
