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

// Widens `span` to take in `keycode`.
void TakeIn(KeycodeSpan& span, uint8_t keycode) {
    if (span.First == 0 || keycode < span.First) {
        span.First = keycode;
    }
    if (keycode > span.Last) {
        span.Last = keycode;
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
                TakeIn(change.Span, old.Keycode);
            }
        }
        for (const KeyBinding& binding : chunk.Bindings) {
            TakeIn(change.Span, binding.Keycode);
            if (std::find(changes.Borrowed.begin(), changes.Borrowed.end(), binding.Keycode) ==
                changes.Borrowed.end()) {
                changes.Borrowed.push_back(binding.Keycode);
            }
        }
        changes.OfChunk.push_back(change);
        previous = &chunk.Bindings;
    }
    std::sort(changes.Borrowed.begin(), changes.Borrowed.end());
    for (const uint8_t keycode : changes.Borrowed) {
        TakeIn(changes.Restore, keycode);
    }
    return changes;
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
