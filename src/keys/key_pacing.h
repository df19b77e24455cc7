// The pace at which a Wayland typer hands its key events to the compositor. The compositor
// writes each key to the focused client's socket, and libwayland drops a client whose socket
// buffer (a few kilobytes, with room for a few dozen file descriptors) it cannot write to: a
// client that falls behind a burst of keys is cut off (foot was, under load, while it
// compiled a new keymap). So after a few events the typer waits until the compositor has
// handled them (a roundtrip) and a little more. And a key's press never goes out alone: it
// is flushed with the event behind it (its release, as a rule), so that a compositor starved
// of the processor reads both at once and the window, which repeats a held key itself after
// the repeat delay, never sees it held.
#pragma once

#include <cstdint>

const int kEventsPerPause = 16;
const uint32_t kPauseMs = 2;

enum class AfterEvent {
    Hold,    // queued only: it goes out with the next event
    Flush,   // send what is queued
    Settle,  // send it, wait for the compositor to have handled it, then kPauseMs
};

class KeyPacing {
  public:
    // What the typer does once it has queued one more event; `keyPress` when that event
    // presses a key (a release, a change of modifiers or of keymap is none).
    //   16 events press, release, press, release, ... -> Hold, Flush, ..., Hold, Settle
    AfterEvent After(bool keyPress);
    // The typer has waited for the compositor for another reason (a new keymap): the count
    // starts again.
    void Settled() { sincePause_ = 0; }

  private:
    int sincePause_ = 0;
};
