#include "keys/spare_keycodes.h"

#include <algorithm>

namespace {

const int kLowestKeycode = 8;
const int kHighestKeycode = 255;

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

SpareBindingPlan PlanSpareBindings(const std::vector<uint32_t>& keysymOfEvent,
                                   const std::vector<uint8_t>& spareKeycodes) {
    SpareBindingPlan plan;
    plan.KeycodeOfEvent.assign(keysymOfEvent.size(), 0);
    plan.Chunks.emplace_back();
    for (size_t event = 0; event < keysymOfEvent.size(); ++event) {
        const uint32_t keysym = keysymOfEvent[event];
        if (keysym == 0 || spareKeycodes.empty()) {
            continue;
        }
        BindingChunk* chunk = &plan.Chunks.back();
        auto bound = std::find_if(chunk->Bindings.begin(), chunk->Bindings.end(),
                                  [&](const KeyBinding& b) { return b.Keysym == keysym; });
        if (bound == chunk->Bindings.end()) {
            if (chunk->Bindings.size() == spareKeycodes.size()) {
                chunk->EndEvent = event;
                plan.Chunks.emplace_back();
                chunk = &plan.Chunks.back();
                chunk->FirstEvent = event;
            }
            KeyBinding binding;
            binding.Keycode = spareKeycodes[chunk->Bindings.size()];
            binding.Keysym = keysym;
            chunk->Bindings.push_back(binding);
            bound = chunk->Bindings.end() - 1;
        }
        plan.KeycodeOfEvent[event] = bound->Keycode;
    }
    plan.Chunks.back().EndEvent = keysymOfEvent.size();
    for (BindingChunk& chunk : plan.Chunks) {
        SortByKeycode(chunk);
    }
    return plan;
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
    return HeldKeycodes(256, 0);
}

bool KeycodeIsOurs(const CoreKeyMap& now, uint8_t keycode, uint32_t held) {
    const int index = keycode - now.MinKeycode;
    const size_t per = static_cast<size_t>(std::max(now.KeysymsPerKeycode, 0));
    if (index < 0 || per == 0 || (static_cast<size_t>(index) + 1) * per > now.Keysyms.size()) {
        return false;
    }
    const uint32_t* syms = &now.Keysyms[static_cast<size_t>(index) * per];
    for (size_t level = 1; level < per; ++level) {
        if (syms[level] != 0) {
            return false;
        }
    }
    return syms[0] == 0 || (held != 0 && syms[0] == held);
}

namespace {

// Adds `keycode` to be written with `keysym`, or to be let go when it is no longer ours.
// False when it is not ours.
bool Write(KeymapWrite& write, const HeldKeycodes& held, const CoreKeyMap& now, uint8_t keycode,
           uint32_t keysym) {
    if (KeycodeIsOurs(now, keycode, held[keycode])) {
        write.Keys.push_back({keycode, keysym});
        return true;
    }
    if (held[keycode] != 0) {
        write.LetGo.push_back(keycode);
    }
    return false;
}

void Finish(KeymapWrite& write) {
    std::sort(write.Keys.begin(), write.Keys.end(),
              [](const KeyBinding& a, const KeyBinding& b) { return a.Keycode < b.Keycode; });
    std::sort(write.LetGo.begin(), write.LetGo.end());
    if (!write.Keys.empty()) {
        write.Span = {write.Keys.front().Keycode, write.Keys.back().Keycode};
    }
}

}  // namespace

KeymapWrite PlanChunkWrite(const ChunkKeymapChange& change, const HeldKeycodes& held,
                           const CoreKeyMap& now) {
    KeymapWrite write;
    for (const KeyBinding& binding : change.Bind) {
        const uint32_t before = held[binding.Keycode];
        if (before == binding.Keysym && KeycodeIsOurs(now, binding.Keycode, before)) {
            continue;  // bound so by the chunk before
        }
        if (!Write(write, held, now, binding.Keycode, binding.Keysym)) {
            write.AllBound = false;
        }
    }
    for (const uint8_t keycode : change.Unbind) {
        if (held[keycode] != 0) {
            Write(write, held, now, keycode, 0);
        }
    }
    Finish(write);
    return write;
}

KeymapWrite PlanGiveBack(const HeldKeycodes& held, const CoreKeyMap& now) {
    KeymapWrite write;
    for (size_t keycode = 0; keycode < held.size(); ++keycode) {
        if (held[keycode] != 0) {
            Write(write, held, now, static_cast<uint8_t>(keycode), 0);
        }
    }
    Finish(write);
    return write;
}

void TakeWrite(HeldKeycodes& held, const KeymapWrite& write) {
    for (const KeyBinding& key : write.Keys) {
        held[key.Keycode] = key.Keysym;
    }
    for (const uint8_t keycode : write.LetGo) {
        held[keycode] = 0;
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
    return back <= sent.Data[1] - firstCookie ? PingReply::Earlier : PingReply::Unrelated;
}
