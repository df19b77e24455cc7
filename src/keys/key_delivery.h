// When a keystroke script may be typed: the wait for the modifiers the user still holds and
// the refusal of a target that would drop our keys. Plain decisions; the key state, the clock
// and the integrity levels come from the caller.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "system/integrity.h"

// The modifier keys the user may still hold from the shortcut that started the program:
// Shift, Ctrl, Alt (either hand each) and the left and right Windows keys.
extern const uint8_t kHeldModifierKeys[5];

// The longest wait for them to come up, and how often their state is read meanwhile.
const uint32_t kModifierWaitLimitMs = 1000;
const uint32_t kModifierPollMs = 10;

// What the wait reads and does: whether a key is down now in the system's logical key state
// (GetAsyncKeyState's answer, which synthetic input changes as well as the keyboard), a
// millisecond clock (it may wrap), and a sleep.
struct ModifierWaitSystem {
    std::function<bool(uint8_t keyCode)> KeyIsDown;
    std::function<uint32_t()> NowMs;
    std::function<void(uint32_t ms)> SleepMs;
};

// Returns once none of kHeldModifierKeys is down, reading their state every kModifierPollMs:
// true then, at once when none is down to begin with. False once kModifierWaitLimitMs have
// passed with one still down (the caller types all the same).
//   Ctrl held until 230 ms -> true after 23 sleeps; Alt held throughout -> false at 1000 ms
bool WaitForReleasedModifiers(const ModifierWaitSystem& system);

// The clock of a wait: a millisecond clock (it may wrap) and a sleep. The sleep may end
// sooner than asked, as one that waits for events does when something happens that may have
// changed the answer: the wait asks again then, and counts its limit on the clock alone.
struct WaitClock {
    std::function<uint32_t()> NowMs;
    std::function<void(uint32_t ms)> SleepMs;
};

// Returns once `held` answers false, asking it every kModifierPollMs: true then, at once when
// nothing is held to begin with. False once kModifierWaitLimitMs have passed with something
// still held (the caller types all the same). WaitForReleasedModifiers is this wait over
// kHeldModifierKeys.
//   held until 300 ms -> true after 30 sleeps; held throughout -> false at 1000 ms
bool WaitForRelease(const std::function<bool()>& held, const WaitClock& clock);

// What an X server says the user holds at one moment: the depressed and latched modifiers of
// the core keyboard (XkbGetState) and the keycodes down (XQueryKeymap, a bit per keycode).
struct HeldKeyboard {
    uint8_t DepressedMods = 0;
    uint8_t LatchedMods = 0;
    std::array<uint8_t, 32> KeysDown{};
};

// True while the user still holds something that would change or swallow typed keys: any
// modifier depressed or latched, whichever key carries it (Caps Lock made a Ctrl, a second
// Alt, AltGr), or any key at all, such as the access key that picked the entry, whose own
// letter a press of the same keycode would not type. Locked modifiers are not held.
//   Control depressed -> true; keycode 43 down -> true; only Lock locked -> false
bool UserHoldsKeys(const HeldKeyboard& keyboard);

// What an X server says at one moment before typing: whether the keyboard focus is with the
// application typed into (FocusIsWithClientOf; true when no window is known, the keys then go
// wherever the focus is), and what the user holds.
struct TypingStartSigns {
    bool FocusWithTarget = false;
    HeldKeyboard Held;
};

// True when typing may start: the focus is with the target and the user holds nothing
// (UserHoldsKeys). The X11 typer waits for it (WaitForRelease over !ReadyToType, events
// waking it) in place of a fixed pause, and types after a second all the same; the signs are
// read by requests that the server answers only once it has carried out every request the
// program sent before them (the menu's ungrab, the hand-back of the front), so "ready" also
// says the server has caught up.
//   focus with the target, nothing held -> true; the access key still down -> false;
//   the focus elsewhere -> false
bool ReadyToType(const TypingStartSigns& signs);

// The locked modifiers (XkbGetState) that typing clears for its run and locks again after
// it: every one but those of Num Lock (`numLockMods`), which digits typed on the main keys
// do not mind. Caps Lock's Lock, Shift Lock's Shift and a locked level 3 or 5 would each
// change the level of the keys typed; a locked Ctrl or Alt would turn them into shortcuts.
//   (Lock | Mod2, Mod2) -> Lock; (Shift, Mod2) -> Shift; (Mod2, Mod2) -> 0
uint8_t LocksToClear(uint8_t lockedMods, uint8_t numLockMods);

// True when the target's process is known to run at a higher integrity level than ours: the
// system drops synthetic input to it without any error, so nothing is to be typed and the
// user is to be told. A level that could not be read (nullopt) never refuses.
//   (Medium, High) -> true; (High, High) -> false; (Medium, nullopt) -> false
bool TargetRefusesOurKeys(std::optional<uint32_t> ownLevel, std::optional<uint32_t> targetLevel);
