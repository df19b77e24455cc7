// The single-instance claim of the Linux desktops: an exclusive flock on a file of the user's
// own, held for as long as this object holds it.
#pragma once

#include "text/text.h"

class InstanceLock {
  public:
    InstanceLock() = default;
    ~InstanceLock() { Release(); }
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock on the file at `path`, made when missing. False when another process holds
    // it; true when this object holds it now, or when the file cannot be opened at all (no
    // folder to put it in), which stops no run. The descriptor is closed on exec, so nothing
    // the run starts inherits the lock.
    bool Claim(const Text& path);

    // Gives the lock up; no effect when none is held.
    void Release();

  private:
    int descriptor_ = -1;  // the locked file; -1 while no lock is held
};
