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
bool WaitForReleasedModifiers(const ModifierWaitSystem& system) {
    const uint32_t start = system.NowMs();
    while (AnyModifierDown(system)) {
        const uint32_t waited = system.NowMs() - start;
        if (waited >= kModifierWaitLimitMs) {
            return false;
        }
        const uint32_t left = kModifierWaitLimitMs - waited;
        system.SleepMs(left < kModifierPollMs ? left : kModifierPollMs);
    }
    return true;
}

bool TargetRefusesOurKeys(std::optional<uint32_t> ownLevel, std::optional<uint32_t> targetLevel) {
    return ownLevel.has_value() && targetLevel.has_value() && *targetLevel > *ownLevel;
}
