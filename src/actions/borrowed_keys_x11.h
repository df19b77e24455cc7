// What a typing run borrows from the X server, each with an owner that gives it back however
// the run is left: the keys it holds down and the spare keycodes it binds to characters.
// Either owner can also give back through another connection to the same server, for when the
// run's own connection is lost.
#pragma once

#include <X11/Xlib.h>

#include <array>
#include <cstdint>

#include "keys/spare_keycodes.h"

// Every key this run holds down. However the run is left, the end of this object lets every
// one of them up and waits until the server has the releases: no key stays down for the user.
class PressedKeys {
  public:
    explicit PressedKeys(Display* display);
    ~PressedKeys();
    PressedKeys(const PressedKeys&) = delete;
    PressedKeys& operator=(const PressedKeys&) = delete;

    // Presses or releases the key `code`; nothing for keycode 0, for a key already that way,
    // and never a release of a key this run did not press. Before a press, a stop asked for
    // by a signal ends the run here (TypingStopped is thrown): no key goes down after it.
    void Send(uint8_t code, bool press);
    void ReleaseAll();
    bool IsDown(uint8_t code) const { return down_[code]; }

    // Releases every key this run holds through `other`, a connection of this program's own
    // to the same server (XTest's keyboard is one for all its clients).
    void ReleaseAllThrough(Display* other) const;

  private:
    Display* display_ = nullptr;
    std::array<bool, 256> down_{};
};

// The spare keycodes this run borrows on keyboard `device`, changed as `changes` plans it.
// Each change reads what the server holds now and changes only the keycodes that change and
// are still the run's (PlanChunkWrite), in one request whose keys between them go as just read,
// all under one server grab, so that nothing can change between the read and the write. However the
// run is left, the end of this object lets the borrowed keys up (a key never comes up after its
// keycode lost its symbol) and empties again the keycodes that still hold what the run put
// there (PlanGiveBack).
class BorrowedKeycodes {
  public:
    BorrowedKeycodes(Display* display, int device, const SpareKeymapChanges& changes,
                     PressedKeys& pressed);
    ~BorrowedKeycodes();
    BorrowedKeycodes(const BorrowedKeycodes&) = delete;
    BorrowedKeycodes& operator=(const BorrowedKeycodes&) = delete;

    // Makes `change`. False when it binds nothing or a binding could not be made: the chunk's
    // characters then have no keycode to be typed on.
    bool Make(const ChunkKeymapChange& change);

    // Gives back every keycode still held through `other`, a connection of this program's own
    // to the same server.
    void GiveBackThrough(Display* other);

  private:
    void GiveBack();

    Display* display_ = nullptr;
    int device_ = 0;
    const SpareKeymapChanges& changes_;
    PressedKeys& pressed_;
    HeldKeycodes held_ = NoKeycodesHeld();
};
