// The pace at which a Wayland typer hands its key events to the compositor. The compositor
// writes each key to the focused client's socket, and libwayland drops a client whose socket
// buffer (a few kilobytes, with room for a few dozen file descriptors) it cannot write to: a
// client that falls behind a burst of keys is cut off (foot was, under load, while it
// compiled a new keymap, and the key log window of the tests was, which writes its text to a
// file after each key). So after a few events the typer waits until the compositor has
// handled them (a roundtrip) and a little more: long enough that a client reading some 1,500
// events a second keeps up (16 events in some 11 ms; 2,000 characters of mixed text, about
// 5,000 events, in under 4 s). And a key's press never goes out alone: it
// is flushed with the event behind it (its release, as a rule), so that a compositor starved
// of the processor reads both at once and the window, which repeats a held key itself after
// the repeat delay, never sees it held.
#pragma once

#include <cstdint>

const int kEventsPerPause = 16;
const uint32_t kPauseMs = 10;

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
