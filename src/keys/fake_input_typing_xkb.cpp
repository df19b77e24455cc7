#include "keys/fake_input_typing_xkb.h"

#include <xkbcommon/xkbcommon.h>

#include <memory>

#include "keys/key_script.h"
#include "keys/keymap_layout_xkb.h"
#include "keys/unicode_entry.h"

namespace {

struct XkbFree {
    void operator()(xkb_context* context) const { xkb_context_unref(context); }
    void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
};

}  // namespace

bool PlanFakeInputTyping(const Text& keymap, const Text& script,
                         std::vector<FakeKeyEvent>& events) {
    events.clear();
    std::unique_ptr<xkb_context, XkbFree> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    if (!context) {
        return false;
    }
    std::unique_ptr<xkb_keymap, XkbFree> compiled(
        keymap.empty()
            ? xkb_keymap_new_from_names(context.get(), nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS)
            : xkb_keymap_new_from_string(context.get(), keymap.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                         XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!compiled) {
        return false;
    }
    X11Keyboard keyboard;
    ReadKeysOfKeymap(compiled.get(), 0, keyboard);
    const KeyLayout layout = LayoutOfX11Keyboard(keyboard);
    std::vector<KeyEvent> translated =
        WithUnicodeEntries(TranslateKeyScript(script, layout, KeyboardState{}), layout);
    for (const KeyEvent& release : FinalReleases(layout)) {
        translated.push_back(release);
    }
    for (const KeyEvent& event : translated) {
        if (event.KeyCode >= 8) {
            events.push_back({event.KeyCode - 8u, event.Direction == KeyDirection::Press});
        }
    }
    return true;
}
