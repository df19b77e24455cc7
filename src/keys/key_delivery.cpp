#include "keys/key_delivery.h"

const uint8_t kHeldModifierKeys[5] = {
    0x10,  // Shift
    0x11,  // Ctrl
    0x12,  // Alt
    0x5B,  // left Windows key
    0x5C,  // right Windows key
};

namespace {

bool AnyModifierDown(const ModifierWaitSystem& system) {
    for (uint8_t key : kHeldModifierKeys) {
        if (system.KeyIsDown(key)) {
            return true;
        }
    }
    return false;
}

}  // namespace

// The time passed is the clock's difference in unsigned arithmetic, which stays right across
// the clock's wrap. The last sleep is cut short so that the wait never passes its limit.
bool WaitForRelease(const std::function<bool()>& held, const WaitClock& clock) {
    const uint32_t start = clock.NowMs();
    while (held()) {
        const uint32_t waited = clock.NowMs() - start;
        if (waited >= kModifierWaitLimitMs) {
            return false;
        }
        const uint32_t left = kModifierWaitLimitMs - waited;
        clock.SleepMs(left < kModifierPollMs ? left : kModifierPollMs);
    }
    return true;
}

bool WaitForReleasedModifiers(const ModifierWaitSystem& system) {
    return WaitForRelease([&system] { return AnyModifierDown(system); },
                          WaitClock{system.NowMs, system.SleepMs});
}

bool UserHoldsKeys(const HeldKeyboard& keyboard) {
    if (keyboard.DepressedMods != 0 || keyboard.LatchedMods != 0) {
        return true;
    }
    for (const uint8_t keys : keyboard.KeysDown) {
        if (keys != 0) {
            return true;
        }
    }
    return false;
}

bool ReadyToType(const TypingStartSigns& signs) {
    return signs.FocusWithTarget && !UserHoldsKeys(signs.Held);
}

uint8_t LocksToClear(uint8_t lockedMods, uint8_t numLockMods) {
    return static_cast<uint8_t>(lockedMods & ~numLockMods);
}

bool TargetRefusesOurKeys(std::optional<uint32_t> ownLevel, std::optional<uint32_t> targetLevel) {
    return ownLevel.has_value() && targetLevel.has_value() && *targetLevel > *ownLevel;
}
