// The single-instance claim of the Linux desktops: an exclusive flock on a file of the user's
// own, held for as long as this object holds it.
#pragma once

#include <cstdint>

#include "system/desktop_paths.h"

class InstanceLock {
  public:
    InstanceLock() = default;
    ~InstanceLock() { Release(); }
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock on the file of `place`, made when missing (and its folder too, mode 0700,
    // when the place asks for a private folder). False when another run of this user holds it;
    // true when this object holds it now, or when no lock of the user's own can be had: no
    // folder to put it in, a private folder that is not `userId`'s alone, or a lock file that
    // another user made. Such a file must not silence the program, so the run then goes on
    // without the single-instance guard. The descriptor is closed on exec, so nothing the run
    // starts inherits the lock.
    bool Claim(const LockPlace& place, uint32_t userId);

    // Gives the lock up; no effect when none is held.
    void Release();

    // True while this object holds a lock.
    bool Holds() const { return descriptor_ >= 0; }

  private:
    int descriptor_ = -1;  // the locked file; -1 while no lock is held
};
