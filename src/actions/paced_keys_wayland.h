// The key events of a Wayland typer handed to the compositor at the pace of keys/key_pacing.h,
// for the virtual keyboard (send_keys_wayland) and KWin's fake input
// (send_keys_fake_input_wayland) alike.
#pragma once

#include <cstdint>

#include "keys/key_pacing.h"

struct wl_display;

class PacedKeys {
  public:
    explicit PacedKeys(wl_display* display) : display_(display) {}

    // One more event is queued on the connection (`keyPress` when it presses a key): held for
    // the next, flushed, or flushed and waited for with a pause, as the pace says. False once
    // the connection is broken.
    bool Queued(bool keyPress);

    // Waits until the compositor has handled every event sent so far, then `pauseMs` more;
    // the pace's count starts again. False once the connection is broken.
    bool Settle(uint32_t pauseMs);

  private:
    wl_display* display_;
    KeyPacing pacing_;
};
