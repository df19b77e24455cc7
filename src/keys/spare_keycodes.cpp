/*
 * Plans how characters are typed on spare keycodes, as decisions over plain data that send nothing
 * to a server. SpareKeycodes feeds PlanSpareBindings, which cuts the events into chunks, and
 * PlanKeymapChanges turns those into bindings to set and to clear. PlanChunkWrite checks such a
 * change against the current keymap and the HeldKeycodes table; TakeWrite then records the write
 * in that table, on which the next PlanChunkWrite and the closing PlanGiveBack rely. Further
 * functions decide how long a binding stays and match ping replies to the pings sent.
 */
#include "keys/spare_keycodes.h"

#include <algorithm>

namespace {

const int kLowestKeycode = 8;
const int kHighestKeycode = 255;

// `index` counts rows from MinKeycode and is not a keycode; the caller keeps it below the number
// of complete rows, so the read stays inside Keysyms.
bool KeycodeHasNoSymbol(const CoreKeyMap& map, size_t index) {
    const size_t per = static_cast<size_t>(map.KeysymsPerKeycode);
    for (size_t level = 0; level < per; ++level) {
        if (map.Keysyms[index * per + level] != 0) {
            return false;
        }
    }
    return true;
}

void SortByKeycode(BindingChunk& chunk) {
    std::sort(chunk.Bindings.begin(), chunk.Bindings.end(),
              [](const KeyBinding& a, const KeyBinding& b) { return a.Keycode < b.Keycode; });
}

}  // namespace

std::vector<uint8_t> SpareKeycodes(const CoreKeyMap& map) {
    std::vector<uint8_t> spare;
    if (map.KeysymsPerKeycode <= 0) {
        return spare;
    }
    // The division rounds down, so an incomplete last row is not looked at: 7 keysyms at 2 a
    // keycode give 3 rows.
    const size_t count = map.Keysyms.size() / static_cast<size_t>(map.KeysymsPerKeycode);
    for (size_t index = 0; index < count; ++index) {
        const int keycode = map.MinKeycode + static_cast<int>(index);
        if (keycode >= kLowestKeycode && keycode <= kHighestKeycode &&
            KeycodeHasNoSymbol(map, index)) {
            spare.push_back(static_cast<uint8_t>(keycode));
        }
    }
    return spare;
}

namespace {

// `keysym` must not be 0, since a binding with an empty Shift level would match it;
// PlanSpareBindings skips such events first.
bool Carries(const KeyBinding& binding, uint32_t keysym) {
    return binding.Keysym == keysym || binding.Shifted == keysym;
}

bool Held(const KeyBinding& held) {
    return held.Keysym != 0 || held.Shifted != 0;
}

}  // namespace

// A chunk's places are numbered in the order they are taken: place p is spare keycode
// p % spares on level p / spares, so every first level is taken before a Shift level.
SpareBindingPlan PlanSpareBindings(const std::vector<uint32_t>& keysymOfEvent,
                                   const std::vector<uint8_t>& spareKeycodes, int levels) {
    SpareBindingPlan plan;
    plan.KeycodeOfEvent.assign(keysymOfEvent.size(), 0);
    plan.LevelOfEvent.assign(keysymOfEvent.size(), 0);
    plan.Chunks.emplace_back();
    const size_t spares = spareKeycodes.size();
    const size_t places = spares * static_cast<size_t>(std::max(levels, 1));
    size_t taken = 0;  // places taken in the last chunk
    for (size_t event = 0; event < keysymOfEvent.size(); ++event) {
        const uint32_t keysym = keysymOfEvent[event];
        // The event keeps keycode 0 and level 0 but still counts in the chunk's range, because
        // ranges are set by event index alone.
        if (keysym == 0 || spares == 0) {
            continue;
        }
        BindingChunk* chunk = &plan.Chunks.back();
        auto bound = std::find_if(chunk->Bindings.begin(), chunk->Bindings.end(),
                                  [&](const KeyBinding& b) { return Carries(b, keysym); });
        if (bound == chunk->Bindings.end()) {
            // Checked only for a keysym the chunk lacks, so a full chunk goes on serving the
            // keysyms it has. With 2 spares and 1 level, X, Y, X, Z starts the second chunk at
            // event 3.
            if (taken == places) {
                chunk->EndEvent = event;
                plan.Chunks.emplace_back();
                chunk = &plan.Chunks.back();
                chunk->FirstEvent = event;
                taken = 0;
            }
            if (taken < spares) {
                KeyBinding binding;
                binding.Keycode = spareKeycodes[taken];
                binding.Keysym = keysym;
                chunk->Bindings.push_back(binding);
                bound = chunk->Bindings.end() - 1;
            } else {
                // Bindings are still in the order of spareKeycodes here, so the place gives the
                // index directly: with 2 spares, the third keysym (taken 2) goes to the Shift
                // level of binding 0.
                bound = chunk->Bindings.begin() + static_cast<std::ptrdiff_t>(taken % spares);
                bound->Shifted = keysym;
            }
            ++taken;
        }
        plan.KeycodeOfEvent[event] = bound->Keycode;
        plan.LevelOfEvent[event] = bound->Keysym == keysym ? 0 : 1;
    }
    plan.Chunks.back().EndEvent = keysymOfEvent.size();
    // Sorting waits until all events are placed, because it moves bindings away from the positions
    // the Shift level is filled by.
    for (BindingChunk& chunk : plan.Chunks) {
        SortByKeycode(chunk);
    }
    return plan;
}

ShiftAround ShiftAroundLevel(uint8_t level, bool shiftDown) {
    if (level == 1 && !shiftDown) {
        return ShiftAround::Press;
    }
    if (level == 0 && shiftDown) {
        return ShiftAround::Release;
    }
    return ShiftAround::Nothing;
}

namespace {

bool BindsKeycode(const std::vector<KeyBinding>& bindings, uint8_t keycode) {
    return std::any_of(bindings.begin(), bindings.end(),
                       [&](const KeyBinding& b) { return b.Keycode == keycode; });
}

void AddOnce(std::vector<uint8_t>& keycodes, uint8_t keycode) {
    if (std::find(keycodes.begin(), keycodes.end(), keycode) == keycodes.end()) {
        keycodes.push_back(keycode);
    }
}

}  // namespace

SpareKeymapChanges PlanKeymapChanges(const SpareBindingPlan& plan) {
    SpareKeymapChanges changes;
    const std::vector<KeyBinding> none;
    const std::vector<KeyBinding>* previous = &none;
    for (const BindingChunk& chunk : plan.Chunks) {
        ChunkKeymapChange change;
        change.Bind = chunk.Bindings;
        // The previous bindings are sorted by keycode, so Unbind comes out ascending without a
        // sort of its own. A keycode bound in both chunks is not cleared in between; its new
        // keysyms simply replace the old.
        for (const KeyBinding& old : *previous) {
            if (!BindsKeycode(chunk.Bindings, old.Keycode)) {
                change.Unbind.push_back(old.Keycode);
            }
        }
        for (const KeyBinding& binding : chunk.Bindings) {
            AddOnce(changes.Borrowed, binding.Keycode);
        }
        changes.OfChunk.push_back(change);
        previous = &chunk.Bindings;
    }
    std::sort(changes.Borrowed.begin(), changes.Borrowed.end());
    return changes;
}

HeldKeycodes NoKeycodesHeld() {
    // One entry for each value of a uint8_t, so a keycode can index the table without a range
    // check.
    return HeldKeycodes(256);
}

bool KeycodeIsOurs(const CoreKeyMap& now, uint8_t keycode, const KeyBinding& held) {
    const int index = keycode - now.MinKeycode;
    const size_t per = static_cast<size_t>(std::max(now.KeysymsPerKeycode, 0));
    // The whole row must be present: from MinKeycode 8 with 2 keysyms a keycode, keycode 9 has
    // index 1 and needs at least 4 keysyms.
    if (index < 0 || per == 0 || (static_cast<size_t>(index) + 1) * per > now.Keysyms.size()) {
        return false;
    }
    const uint32_t* syms = &now.Keysyms[static_cast<size_t>(index) * per];
    // The run writes two levels at most, so a symbol on a later one shows that something else has
    // set this keycode.
    for (size_t level = 2; level < per; ++level) {
        if (syms[level] != 0) {
            return false;
        }
    }
    // A map with one keysym a keycode has no Shift column; second is then 0, and a held binding
    // with a Shifted keysym does not match.
    const uint32_t second = per > 1 ? syms[1] : 0;
    const bool spare = syms[0] == 0 && second == 0;
    return spare || (Held(held) && syms[0] == held.Keysym && second == held.Shifted);
}

namespace {

// Adds `key` to be written, or its keycode to be let go when it is no longer ours. False when
// it is not ours.
bool Write(KeymapWrite& write, const HeldKeycodes& held, const CoreKeyMap& now,
           const KeyBinding& key) {
    if (KeycodeIsOurs(now, key.Keycode, held[key.Keycode])) {
        write.Keys.push_back(key);
        return true;
    }
    // A keycode the run does not hold is refused without an entry here, as there is no record to
    // drop.
    if (Held(held[key.Keycode])) {
        write.LetGo.push_back(key.Keycode);
    }
    return false;
}

KeyBinding Emptied(uint8_t keycode) {
    KeyBinding empty;
    empty.Keycode = keycode;
    return empty;
}

void Finish(KeymapWrite& write) {
    // Span is taken from the ends of Keys, so the sort has to come first; PlanChunkWrite adds
    // emptied keys after bound ones, in no common order.
    std::sort(write.Keys.begin(), write.Keys.end(),
              [](const KeyBinding& a, const KeyBinding& b) { return a.Keycode < b.Keycode; });
    std::sort(write.LetGo.begin(), write.LetGo.end());
    if (!write.Keys.empty()) {
        write.Span = {write.Keys.front().Keycode, write.Keys.back().Keycode};
    }
}

bool SameKeysyms(const KeyBinding& a, const KeyBinding& b) {
    return a.Keysym == b.Keysym && a.Shifted == b.Shifted;
}

}  // namespace

KeymapWrite PlanChunkWrite(const ChunkKeymapChange& change, const HeldKeycodes& held,
                           const CoreKeyMap& now) {
    KeymapWrite write;
    for (const KeyBinding& binding : change.Bind) {
        const KeyBinding& before = held[binding.Keycode];
        // The record alone is not enough: if the server has since changed the keycode, it falls
        // through to Write, which refuses it and lets it go.
        if (SameKeysyms(before, binding) && KeycodeIsOurs(now, binding.Keycode, before)) {
            continue;  // bound so by the chunk before
        }
        if (!Write(write, held, now, binding)) {
            write.AllBound = false;
        }
    }
    for (const uint8_t keycode : change.Unbind) {
        // A keycode whose binding was refused in the previous chunk is not held, so there is
        // nothing of the run's to clear on it.
        if (Held(held[keycode])) {
            Write(write, held, now, Emptied(keycode));
        }
    }
    Finish(write);
    return write;
}

KeymapWrite PlanGiveBack(const HeldKeycodes& held, const CoreKeyMap& now) {
    KeymapWrite write;
    for (size_t keycode = 0; keycode < held.size(); ++keycode) {
        if (Held(held[keycode])) {
            Write(write, held, now, Emptied(static_cast<uint8_t>(keycode)));
        }
    }
    Finish(write);
    return write;
}

void TakeWrite(HeldKeycodes& held, const KeymapWrite& write) {
    for (const KeyBinding& key : write.Keys) {
        // An emptied key resets its entry, so Held turns false and PlanGiveBack passes over the
        // keycode.
        held[key.Keycode] = Held(key) ? key : KeyBinding{};
    }
    for (const uint8_t keycode : write.LetGo) {
        held[keycode] = KeyBinding{};
    }
}

BindingHold HoldOfChunk(bool chunkBinds, bool windowTakesPings, int unansweredInARow) {
    if (!chunkBinds) {
        return BindingHold::Nothing;
    }
    if (windowTakesPings && unansweredInARow < kUnansweredPingsOfAHungWindow) {
        return BindingHold::UntilAnswer;
    }
    return BindingHold::ForSettleTime;
}

bool WaitsForWindowManager(bool chunkBinds, bool managerAnswers, int unansweredInARow) {
    return chunkBinds && managerAnswers && unansweredInARow < kUnansweredPingsOfAHungWindow;
}

bool ProtocolsTakePings(const std::vector<uint32_t>& protocols, uint32_t pingAtom) {
    // Atom 0 is None in X, so a ping atom that does not exist matches nothing, even if the list
    // contains a 0.
    return pingAtom != 0 &&
           std::find(protocols.begin(), protocols.end(), pingAtom) != protocols.end();
}

PingMessage PingFor(uint64_t window, uint64_t wmProtocols, uint32_t pingAtom, uint32_t cookie) {
    PingMessage ping;
    ping.Window = window;
    ping.MessageType = wmProtocols;
    ping.Format = 32;
    ping.Data[0] = pingAtom;
    ping.Data[1] = cookie;
    ping.Data[2] = static_cast<uint32_t>(window);
    return ping;
}

PingReply ReplyToPing(const PingMessage& received, const PingMessage& sent, uint32_t firstCookie,
                      uint64_t root) {
    // The answer is addressed to the root window, so the client is recognised by Data[2], which
    // still names it.
    const bool fromTheWindow = received.Window == root &&
                               received.MessageType == sent.MessageType && received.Format == 32 &&
                               received.Data[0] == sent.Data[0] && received.Data[2] == sent.Data[2];
    if (!fromTheWindow) {
        return PingReply::Unrelated;
    }
    const uint32_t cookie = received.Data[1];
    if (cookie == sent.Data[1]) {
        return PingReply::Awaited;
    }
    // Counted back from the last cookie, so that a wrap in between changes nothing.
    const uint32_t back = sent.Data[1] - cookie;
    // Unsigned subtraction keeps the distance right across the wrap. With first cookie 0xFFFFFFFE
    // and last 1 the limit is 3: cookie 0xFFFFFFFF lies 2 back and is Earlier, while cookie 2
    // gives 0xFFFFFFFF and is Unrelated.
    return back <= sent.Data[1] - firstCookie ? PingReply::Earlier : PingReply::Unrelated;
}
