#include "actions/keyboard_state_x11.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <cstring>

#include "actions/typing_exits_x11.h"
#include "keys/key_delivery.h"
#include "system/clock_posix.h"

namespace {

// What the server says the user holds now; nothing when the XKB state cannot be read, so that
// the keys still down are waited for.
HeldKeyboard ReadHeldKeyboard(Display* display) {
    HeldKeyboard held;
    XkbStateRec state{};
    if (XkbGetState(display, XkbUseCoreKbd, &state) == Success) {
        held.DepressedMods = state.base_mods;
        held.LatchedMods = state.latched_mods;
    }
    char keys[32] = {};
    XQueryKeymap(display, keys);
    std::memcpy(held.KeysDown.data(), keys, sizeof keys);
    return held;
}

}  // namespace

void WaitForReleasedKeyboard(Display* display) {
    WaitForRelease([display] { return UserHoldsKeys(ReadHeldKeyboard(display)); },
                   WaitClock{NowMs, SleepMs});
}

// The modifiers of Num Lock are those of the keys that carry its keysym in the core mapping.
ClearedLocks::ClearedLocks(Display* display) : display_(display) {
    XkbStateRec state{};
    if (XkbGetState(display_, XkbUseCoreKbd, &state) != Success) {
        return;
    }
    const uint8_t numLock = static_cast<uint8_t>(XkbKeysymToModifiers(display_, XK_Num_Lock));
    const uint8_t clear = LocksToClear(state.locked_mods, numLock);
    if (clear != 0 && XkbLockModifiers(display_, XkbUseCoreKbd, clear, 0) == True) {
        cleared_ = clear;
        XSync(display_, False);
    }
    WatchClearedLocks(this);
}

ClearedLocks::~ClearedLocks() {
    Restore();
    WatchClearedLocks(nullptr);
}

void ClearedLocks::Restore() {
    RestoreThrough(display_);
}

void ClearedLocks::RestoreThrough(Display* display) {
    if (cleared_ == 0) {
        return;
    }
    XkbLockModifiers(display, XkbUseCoreKbd, cleared_, cleared_);
    cleared_ = 0;
    XSync(display, False);
}
