// When a keystroke script may be typed: the wait for the modifiers the user still holds and
// the refusal of a target that would drop our keys. Plain decisions; the key state, the clock
// and the integrity levels come from the caller.
#pragma once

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

// True when the target's process is known to run at a higher integrity level than ours: the
// system drops synthetic input to it without any error, so nothing is to be typed and the
// user is to be told. A level that could not be read (nullopt) never refuses.
//   (Medium, High) -> true; (High, High) -> false; (Medium, nullopt) -> false
bool TargetRefusesOurKeys(std::optional<uint32_t> ownLevel, std::optional<uint32_t> targetLevel);
