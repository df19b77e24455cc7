#include "keys/virtual_typing_xkb.h"

#include <xkbcommon/xkbcommon.h>

#include <array>
#include <cstdlib>
#include <memory>

#include "keys/key_script.h"
#include "keys/keymap_layout_xkb.h"
#include "keys/keymap_text.h"
#include "keys/spare_keycodes.h"

namespace {

struct XkbFree {
    void operator()(xkb_context* context) const { xkb_context_unref(context); }
    void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
    void operator()(xkb_state* state) const { xkb_state_unref(state); }
};
using Context = std::unique_ptr<xkb_context, XkbFree>;
using Keymap = std::unique_ptr<xkb_keymap, XkbFree>;
using State = std::unique_ptr<xkb_state, XkbFree>;

Keymap Compile(xkb_context* context, const Text& text) {
    return Keymap(xkb_keymap_new_from_string(context, text.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                             XKB_KEYMAP_COMPILE_NO_FLAGS));
}

// The keycodes of the keymap that have a name (so that symbols can be given them by name)
// and no symbols at any level, as the core map the spare-keycode plan reads: every keycode
// that does not qualify carries a stand-in symbol.
CoreKeyMap SpareKeycodeMap(xkb_keymap* keymap) {
    CoreKeyMap map;
    map.MinKeycode = 8;
    map.KeysymsPerKeycode = 1;
    for (xkb_keycode_t code = 8; code < 256; ++code) {
        const bool spare = xkb_keymap_key_get_name(keymap, code) != nullptr &&
                           xkb_keymap_num_layouts_for_key(keymap, code) == 0;
        map.Keysyms.push_back(spare ? 0 : 1);
    }
    return map;
}

// The keymap of one chunk: the user's with the chunk's bindings added.
Text ChunkKeymapText(const Text& user, xkb_keymap* keymap, const BindingChunk& chunk) {
    std::vector<AddedKey> added;
    for (const KeyBinding& binding : chunk.Bindings) {
        char name[64] = "";
        xkb_keysym_get_name(binding.Keysym, name, sizeof name);
        added.push_back({xkb_keymap_key_get_name(keymap, binding.Keycode), name});
    }
    return KeymapTextWithKeys(user, added);
}

// The modifier state of the keyboard as the events so far leave it, tracked by xkb over the
// keymap in force; each key down is remembered, so that a chunk's new keymap starts with the
// same keys held.
class ModifierTracker {
  public:
    void Start(xkb_keymap* keymap, VirtualKeyChunk& chunk) {
        const uint32_t locked = state_ ? Serialise().Locked : 0;
        state_.reset(xkb_state_new(keymap));
        for (uint32_t code = 0; code < 256; ++code) {
            if (down_[code]) {
                xkb_state_update_key(state_.get(), code, XKB_KEY_DOWN);
            }
        }
        const VirtualKeyEvent now = Serialise();
        xkb_state_update_mask(state_.get(), now.Depressed, now.Latched, locked, 0, 0, now.Group);
        chunk.Events.push_back(Serialise());
    }

    void Key(uint32_t code, bool press, VirtualKeyChunk& chunk) {
        if (code < 8 || code > 255 || down_[code] == press) {
            return;  // never a release of a key not pressed
        }
        down_[code] = press;
        VirtualKeyEvent key;
        key.Key = code - 8;
        key.Press = press;
        chunk.Events.push_back(key);
        const VirtualKeyEvent before = Serialise();
        xkb_state_update_key(state_.get(), code, press ? XKB_KEY_DOWN : XKB_KEY_UP);
        const VirtualKeyEvent after = Serialise();
        if (after.Depressed != before.Depressed || after.Latched != before.Latched ||
            after.Locked != before.Locked || after.Group != before.Group) {
            chunk.Events.push_back(after);
        }
    }

    void ReleaseAll(VirtualKeyChunk& chunk) {
        for (uint32_t code = 8; code < 256; ++code) {
            Key(code, false, chunk);
        }
        VirtualKeyEvent none;
        none.IsModifiers = true;
        chunk.Events.push_back(none);
    }

  private:
    VirtualKeyEvent Serialise() const {
        VirtualKeyEvent mods;
        mods.IsModifiers = true;
        mods.Depressed = xkb_state_serialize_mods(state_.get(), XKB_STATE_MODS_DEPRESSED);
        mods.Latched = xkb_state_serialize_mods(state_.get(), XKB_STATE_MODS_LATCHED);
        mods.Locked = xkb_state_serialize_mods(state_.get(), XKB_STATE_MODS_LOCKED);
        mods.Group = xkb_state_serialize_layout(state_.get(), XKB_STATE_LAYOUT_EFFECTIVE);
        return mods;
    }

    State state_;
    std::array<bool, 256> down_{};
};

// The events that type `script` on `keymap`, the final releases included, and for each the
// keysym it types on a spare keycode (0 for a key of the keymap).
std::vector<KeyEvent> TranslatedEvents(xkb_keymap* keymap, const Text& script,
                                       std::vector<uint32_t>& keysymOfEvent) {
    X11Keyboard keyboard;
    ReadKeysOfKeymap(keymap, 0, keyboard);
    const KeyLayout layout = LayoutOfX11Keyboard(keyboard);
    // Our keyboard's own lock state starts empty: the user's Caps Lock does not reach it, as
    // the compositor gives clients the modifiers of the keyboard a key comes from.
    std::vector<KeyEvent> events = TranslateKeyScript(script, layout, KeyboardState{});
    for (const KeyEvent& release : FinalReleases(layout)) {
        events.push_back(release);
    }
    keysymOfEvent.assign(events.size(), 0);
    for (size_t i = 0; i < events.size(); ++i) {
        if (events[i].Character != 0) {
            keysymOfEvent[i] = xkb_utf32_to_keysym(events[i].Character);
        }
    }
    return events;
}

}  // namespace

bool PlanVirtualTyping(const Text& userKeymap, const Text& script,
                       std::vector<VirtualKeyChunk>& chunks) {
    chunks.clear();
    Context context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    if (!context) {
        return false;
    }
    Keymap user =
        userKeymap.empty()
            ? Keymap(xkb_keymap_new_from_names(context.get(), nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS))
            : Compile(context.get(), userKeymap);
    if (!user) {
        return false;
    }
    std::unique_ptr<char, decltype(&free)> text(
        xkb_keymap_get_as_string(user.get(), XKB_KEYMAP_FORMAT_TEXT_V1), &free);
    const Text userText = text ? Text(text.get()) : Text();

    std::vector<uint32_t> keysymOfEvent;
    const std::vector<KeyEvent> events = TranslatedEvents(user.get(), script, keysymOfEvent);
    const SpareBindingPlan plan =
        PlanSpareBindings(keysymOfEvent, SpareKeycodes(SpareKeycodeMap(user.get())));

    ModifierTracker tracker;
    for (const BindingChunk& bindings : plan.Chunks) {
        VirtualKeyChunk chunk;
        chunk.Keymap = ChunkKeymapText(userText, user.get(), bindings);
        Keymap compiled = Compile(context.get(), chunk.Keymap);
        if (!compiled) {
            chunks.clear();
            return false;
        }
        tracker.Start(compiled.get(), chunk);
        for (size_t i = bindings.FirstEvent; i < bindings.EndEvent; ++i) {
            const KeyEvent& event = events[i];
            const uint32_t code = event.Character != 0 ? plan.KeycodeOfEvent[i] : event.KeyCode;
            tracker.Key(code, event.Direction == KeyDirection::Press, chunk);
        }
        chunks.push_back(std::move(chunk));
    }
    if (chunks.empty()) {
        VirtualKeyChunk chunk;
        chunk.Keymap = userText;
        Keymap compiled = Compile(context.get(), chunk.Keymap);
        tracker.Start(compiled.get(), chunk);
        chunks.push_back(std::move(chunk));
    }
    tracker.ReleaseAll(chunks.back());
    return true;
}
