/*
 * Checks when typing into another window may start and what has to be put aside for it. Two waits,
 * WaitForReleasedModifiers and WaitForRelease, poll until the user's keys are up or a second has
 * passed; they run here on clocks that move only as the tests say, so the expected times are
 * exact. The other functions are plain decisions on a keyboard snapshot, a lock mask or two
 * integrity levels. UserHoldsKeys and ReadyToType are checked on snapshots built by WithKeyDown
 * and WithMods.
 */
#include "keys/key_delivery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

// Longer than any time that passes in these tests, so a key with this value does not come up.
const uint32_t kHeldThroughout = UINT32_MAX;

// A clock that moves only when the wait sleeps, each sleep taking `sleepTakesMs` (0: exactly
// the time asked), and keys that are down until a given time after the start.
struct FakeSystem {
    // Has to be set together with now, since key releases are counted from it.
    uint32_t start = 0;
    uint32_t now = 0;
    uint32_t sleepTakesMs = 0;
    uint32_t readTakesMs = 0;               // each reading of the clock takes this long
    std::map<uint8_t, uint32_t> heldForMs;  // key -> down while less time than this has passed
    std::vector<uint32_t> sleepsAsked;

    // The three functions capture this object by pointer, so it has to outlive the wait that uses
    // them.
    ModifierWaitSystem Wait() {
        return {[this](uint8_t key) {
                    const auto held = heldForMs.find(key);
                    // Unsigned subtraction gives the right time across the wrap: from 0xFFFFFF00
                    // to 44 it yields 300. Comparing the two clock values directly would fail
                    // there.
                    return held != heldForMs.end() && now - start < held->second;
                },
                [this] {
                    // The caller gets the time from before the reading, so it is already
                    // readTakesMs old when it arrives.
                    const uint32_t read = now;
                    now += readTakesMs;
                    return read;
                },
                [this](uint32_t ms) {
                    // Records what was asked for, not how long the sleep took, so the tests can
                    // judge the wait's own arithmetic.
                    sleepsAsked.push_back(ms);
                    now += sleepTakesMs == 0 ? ms : sleepTakesMs;
                }};
    }
};

// Keys are read every 10 ms, so a release is noticed at the next multiple of ten: 234 becomes 240.
// They are read once more when the limit is reached, which is why a release at 995 still counts as
// released at 1000. With sleeps of 16 ms, 62 of them end at 992, still below the limit, and the
// 63rd ends at 1008.
TEST(WaitForReleasedModifiers, TypingStartsOnceEveryModifierIsUpAndAfterOneSecondAtTheLatest) {
    struct Case {
        const char* what;
        std::map<uint8_t, uint32_t> heldForMs;
        uint32_t clockStart;
        uint32_t sleepTakesMs;
        bool released;
        uint32_t waitedMs;
    } const cases[] = {
        {"nothing held", {}, 5000, 0, true, 0},
        {"Shift held 100 ms", {{0x10, 100}}, 5000, 0, true, 100},
        {"Ctrl held 230 ms", {{0x11, 230}}, 5000, 0, true, 230},
        {"Alt held 100 ms", {{0x12, 100}}, 5000, 0, true, 100},
        {"left Windows key held 100 ms", {{0x5B, 100}}, 5000, 0, true, 100},
        {"right Windows key held 100 ms", {{0x5C, 100}}, 5000, 0, true, 100},
        {"Ctrl and Alt up at different times", {{0x11, 35}, {0x12, 500}}, 5000, 0, true, 500},
        {"released between two reads: seen at the next", {{0x11, 234}}, 5000, 0, true, 240},
        {"released just before the limit", {{0x12, 995}}, 5000, 0, true, 1000},
        {"Alt held throughout: gives up at one second",
         {{0x12, kHeldThroughout}},
         5000,
         0,
         false,
         1000},
        {"Ctrl and Win held throughout",
         {{0x11, kHeldThroughout}, {0x5B, kHeldThroughout}},
         5000,
         0,
         false,
         1000},
        {"other keys held are not waited for",
         {{0x41, kHeldThroughout}, {0x14, kHeldThroughout}},
         5000,
         0,
         true,
         0},
        {"the clock wraps while Ctrl is held", {{0x11, 300}}, 0xFFFFFF00u, 0, true, 300},
        {"the clock wraps while Alt is held throughout",
         {{0x12, kHeldThroughout}},
         0xFFFFFF00u,
         0,
         false,
         1000},
        {"sleeps that take 16 ms: still ends after the limit",
         {{0x12, kHeldThroughout}},
         5000,
         16,
         false,
         1008},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeSystem system;
        system.start = system.now = c.clockStart;
        system.sleepTakesMs = c.sleepTakesMs;
        system.heldForMs = c.heldForMs;

        EXPECT_EQ(WaitForReleasedModifiers(system.Wait()), c.released);
        EXPECT_EQ(system.now - system.start, c.waitedMs);
        // A sleep of 0 ms would turn the wait into a busy loop, and one longer than the poll
        // interval would notice a release late.
        for (uint32_t ms : system.sleepsAsked) {
            EXPECT_GE(ms, 1u);
            EXPECT_LE(ms, kModifierPollMs);
        }
    }
}

// Reading the clock takes 3 ms here, so the wait has 991 ms behind it before its last sleep:
// that sleep is the 9 ms left of the second, not a whole poll interval.
TEST(WaitForReleasedModifiers, TheLastSleepIsWhatIsLeftOfTheSecond) {
    FakeSystem system;
    system.start = system.now = 5000;
    system.readTakesMs = 3;
    system.heldForMs = {{0x11, kHeldThroughout}};
    EXPECT_FALSE(WaitForReleasedModifiers(system.Wait()));
    // The first round sees 3 ms elapsed, and each further one adds a sleep of 10 and a reading of
    // 3. After 76 such steps that is 3 + 76 * 13 = 991, so the 77th sleep is the one cut to 9.
    ASSERT_EQ(system.sleepsAsked.size(), 77u);
    EXPECT_EQ(system.sleepsAsked.back(), 9u);
    for (size_t i = 0; i + 1 < system.sleepsAsked.size(); ++i) {
        EXPECT_EQ(system.sleepsAsked[i], kModifierPollMs) << i;
    }
}

// The X11 typer waits on the server's whole key state: a snapshot read at each poll. Its
// sleeps wait for events and end early when one comes: the wait asks again each time, never
// past its limit.
TEST(WaitForRelease, TypingStartsOnceTheUserHoldsNothingAndAfterOneSecondAtTheLatest) {
    // As the larger side of the minimum below, it lets each sleep last exactly as long as asked.
    const uint32_t kNoEvents = UINT32_MAX;
    struct Case {
        const char* what;
        uint32_t heldForMs;
        uint32_t eventEveryMs;  // a sleep ends after this long, or when asked, if sooner
        bool released;
        uint32_t waitedMs;
        size_t asked;
    } const cases[] = {
        {"nothing held", 0, kNoEvents, true, 0, 1},
        {"the access key held 425 ms", 425, kNoEvents, true, 430, 44},
        {"a key held throughout: gives up at one second", kHeldThroughout, kNoEvents, false, 1000,
         101},
        {"released at 3 ms, woken by the release", 3, 3, true, 3, 2},
        {"events every millisecond while held for 25 ms", 25, 1, true, 25, 26},
        {"events that change nothing until the limit", kHeldThroughout, 7, false, 1000, 144},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The clock passes zero after 501 ms, so the rows that last a full second cross the wrap
        // in the middle.
        uint32_t now = UINT32_MAX - 500;  // across the clock's wrap
        const uint32_t start = now;
        size_t asked = 0;
        const WaitClock clock{[&now] { return now; },
                              [&now, &c](uint32_t ms) { now += std::min(ms, c.eventEveryMs); }};
        EXPECT_EQ(WaitForRelease(
                      [&] {
                          // Counts the snapshots taken. With an event every 7 ms, 142 sleeps reach
                          // 994 and a last one of 6 reaches 1000; with the reading at the start
                          // that makes 144.
                          ++asked;
                          return now - start < c.heldForMs;
                      },
                      clock),
                  c.released);
        EXPECT_EQ(now - start, c.waitedMs);
        EXPECT_EQ(asked, c.asked);
    }
}

// The key map holds one bit per keycode, eight to a byte: keycode 43 is bit 3 of byte 5. The
// result has this one key down and no modifier.
HeldKeyboard WithKeyDown(uint8_t keycode) {
    HeldKeyboard keyboard;
    keyboard.KeysDown[keycode / 8] = static_cast<uint8_t>(1u << (keycode % 8));
    return keyboard;
}

// Depressed modifiers are held down now; latched ones wait for the next key, so they would alter
// the first typed character although no key is down. Locked modifiers are a separate matter,
// covered by LocksToClear.
HeldKeyboard WithMods(uint8_t depressed, uint8_t latched) {
    HeldKeyboard keyboard;
    keyboard.DepressedMods = depressed;
    keyboard.LatchedMods = latched;
    return keyboard;
}

// Modifier bits as the core protocol numbers them.
const uint8_t kShiftMod = 1, kLockMod = 2, kControlMod = 4, kMod1 = 8, kMod2 = 16, kMod3 = 32,
              kMod4 = 64, kMod5 = 128;

TEST(UserHoldsKeys, AnyModifierDownOrLatchedAndAnyKeyDownIsHeld) {
    // Keycodes 8 and 255 are the ends of X11's range, in bytes 1 and 31 of the map, so a scan that
    // starts late or stops early fails here. The modifier rows count any bit, since a keymap
    // decides which key carries it.
    struct Case {
        const char* what;
        HeldKeyboard keyboard;
        bool held;
    } const cases[] = {
        {"nothing", HeldKeyboard{}, false},
        {"Control depressed by whatever key carries it (Caps Lock made a Ctrl)",
         WithMods(kControlMod, 0), true},
        {"Alt depressed", WithMods(kMod1, 0), true},
        {"Super depressed", WithMods(kMod4, 0), true},
        {"AltGr's level 3 depressed", WithMods(kMod5, 0), true},
        {"level 5 depressed", WithMods(kMod3, 0), true},
        {"Shift latched by a sticky key", WithMods(0, kShiftMod), true},
        {"the access key h (keycode 43) still down", WithKeyDown(43), true},
        {"the lowest keycode 8 down", WithKeyDown(8), true},
        {"the highest keycode 255 down", WithKeyDown(255), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(UserHoldsKeys(c.keyboard), c.held);
    }
}

TEST(ReadyToType, TypingStartsOnceTheFocusIsWithTheTargetAndTheUserHoldsNothing) {
    // Both signs are needed at the same moment. With the focus elsewhere the text would go to the
    // wrong window, and with a key still down it could mix with the user's own input.
    struct Case {
        const char* what;
        bool focusWithTarget;
        HeldKeyboard keyboard;
        bool ready;
    } const cases[] = {
        {"focus with the target, nothing held", true, HeldKeyboard{}, true},
        {"the access key still down", true, WithKeyDown(58), false},
        {"Ctrl of the shortcut still down", true, WithMods(kControlMod, 0), false},
        {"the focus not back yet", false, HeldKeyboard{}, false},
        {"neither", false, WithKeyDown(58), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TypingStartSigns signs;
        signs.FocusWithTarget = c.focusWithTarget;
        signs.Held = c.keyboard;
        EXPECT_EQ(ReadyToType(signs), c.ready);
    }
}

// The result is the locked mask without the Num Lock bit, whose position depends on the keymap and
// is therefore passed in. With Num Lock on Mod4, a lock of 16 + 64 leaves 16 to clear; with a mask
// of 0 there is nothing to spare, so Mod2 is cleared like the others.
TEST(LocksToClear, EveryLockButNumLocksIsClearedForTheRun) {
    struct Case {
        const char* what;
        uint8_t locked;
        uint8_t numLock;
        uint8_t cleared;
    } const cases[] = {
        {"nothing locked", 0, kMod2, 0},
        {"Caps Lock", kLockMod, kMod2, kLockMod},
        {"Caps Lock and Num Lock: Num Lock stays", kLockMod | kMod2, kMod2, kLockMod},
        {"Num Lock alone stays", kMod2, kMod2, 0},
        {"Shift Lock", kShiftMod, kMod2, kShiftMod},
        {"a locked level 3 and level 5", kMod5 | kMod3, kMod2, kMod5 | kMod3},
        {"a locked Ctrl", kControlMod, kMod2, kControlMod},
        {"a keymap without Num Lock", kMod2 | kLockMod, 0, kMod2 | kLockMod},
        {"Num Lock on another modifier", kMod2 | kMod4, kMod4, kMod2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LocksToClear(c.locked, c.numLock), c.cleared);
    }
}

// Windows blocks simulated input sent to a window of higher integrity, so typing there would have
// no effect. Equal or lower targets are accepted, and the comparison is by rank: medium plus
// already counts as higher than medium. If either level is unknown, the target is not refused.
TEST(TargetRefusesOurKeys, OnlyATargetKnownToBeHigherThanUsIsRefused) {
    // An empty optional stands for a level that could not be read, which is different from a low
    // level.
    const std::optional<uint32_t> unknown;
    struct Case {
        const char* what;
        std::optional<uint32_t> own;
        std::optional<uint32_t> target;
        bool refused;
    } const cases[] = {
        {"an ordinary application, as we are", kIntegrityMedium, kIntegrityMedium, false},
        {"an administrator console from an ordinary start", kIntegrityMedium, kIntegrityHigh, true},
        {"a system process's window", kIntegrityMedium, kIntegritySystem, true},
        {"a UI-access application", kIntegrityMedium, kIntegrityMediumPlus, true},
        {"started at low integrity, an ordinary target", kIntegrityLow, kIntegrityMedium, true},
        {"both elevated", kIntegrityHigh, kIntegrityHigh, false},
        {"elevated ourselves, an ordinary target", kIntegrityHigh, kIntegrityMedium, false},
        {"an ordinary start, a low-integrity target", kIntegrityMedium, kIntegrityLow, false},
        {"the target's level unreadable", kIntegrityMedium, unknown, false},
        {"our level unreadable", unknown, kIntegrityHigh, false},
        {"neither readable", unknown, unknown, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TargetRefusesOurKeys(c.own, c.target), c.refused);
    }
}

}  // namespace
