#include "actions/send_keys_x11.h"

#include <X11/XKBlib.h>
#include <X11/Xlib-xcb.h>
#include <X11/extensions/XTest.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <vector>

#include "actions/key_delivery.h"
#include "system/x11_session_x11.h"

namespace {

void ReadCoreMap(CoreKeyMap& map) {
    int lowest = 0;
    int highest = 0;
    XDisplayKeycodes(SessionDisplay(), &lowest, &highest);
    int per = 0;
    KeySym* keysyms = XGetKeyboardMapping(SessionDisplay(), static_cast<KeyCode>(lowest),
                                          highest - lowest + 1, &per);
    map.MinKeycode = lowest;
    map.KeysymsPerKeycode = per;
    map.Keysyms.clear();
    if (keysyms != nullptr) {
        const size_t count = static_cast<size_t>(highest - lowest + 1) * static_cast<size_t>(per);
        for (size_t i = 0; i < count; ++i) {
            map.Keysyms.push_back(static_cast<uint32_t>(keysyms[i]));
        }
        XFree(keysyms);
    }
}

// --- delivery -----------------------------------------------------------------------------------

// Every key this run holds down, so that all of it comes up again on every way out.
struct PressedKeys {
    std::array<bool, 256> Down{};

    void Send(uint8_t code, bool press) {
        if (code == 0 || Down[code] == press) {
            return;  // never a release of a key this run did not press
        }
        XTestFakeKeyEvent(SessionDisplay(), code, press ? True : False, CurrentTime);
        Down[code] = press;
    }
    void ReleaseAll() {
        for (int code = 0; code < 256; ++code) {
            Send(static_cast<uint8_t>(code), false);
        }
    }
};

// The borrowed keycodes through XKB, in one request for the whole span of keycodes from the
// lowest to the highest borrowed one: the keys between them are sent back exactly as the
// server gave them, so nothing but the borrowed keys changes, and the restore sends the first
// copy of the keymap for the same span.
class SpareKeyBinder {
  public:
    SpareKeyBinder() {
        const unsigned int parts = XkbKeyTypesMask | XkbKeySymsMask;
        working_ = XkbGetMap(SessionDisplay(), parts, XkbUseCoreKbd);
        original_ = XkbGetMap(SessionDisplay(), parts, XkbUseCoreKbd);
    }
    ~SpareKeyBinder() {
        if (working_ != nullptr) {
            XkbFreeKeyboard(working_, 0, True);
        }
        if (original_ != nullptr) {
            XkbFreeKeyboard(original_, 0, True);
        }
    }
    SpareKeyBinder(const SpareKeyBinder&) = delete;
    SpareKeyBinder& operator=(const SpareKeyBinder&) = delete;

    bool Bind(const std::vector<KeyBinding>& bindings) {
        if (working_ == nullptr || original_ == nullptr || bindings.empty()) {
            return false;
        }
        for (const KeyBinding& binding : bindings) {
            int oneLevel[XkbNumKbdGroups] = {XkbOneLevelIndex};
            if (XkbChangeTypesOfKey(working_, binding.Keycode, 1, XkbGroup1Mask, oneLevel,
                                    nullptr) != Success) {
                return false;
            }
            KeySym* syms = XkbResizeKeySyms(working_, binding.Keycode, 1);
            if (syms == nullptr) {
                return false;
            }
            syms[0] = binding.Keysym;
        }
        return Send(working_, bindings);
    }

    void Restore(const std::vector<KeyBinding>& bindings) {
        if (working_ == nullptr || original_ == nullptr || bindings.empty()) {
            return;
        }
        Send(original_, bindings);
        for (const KeyBinding& binding : bindings) {
            XkbChangeTypesOfKey(working_, binding.Keycode, 0, XkbGroup1Mask, nullptr, nullptr);
        }
    }

  private:
    static bool Send(XkbDescPtr map, const std::vector<KeyBinding>& bindings) {
        XkbMapChangesRec changes{};
        changes.changed = XkbKeySymsMask;
        changes.first_key_sym = bindings.front().Keycode;
        changes.num_key_syms =
            static_cast<unsigned char>(bindings.back().Keycode - bindings.front().Keycode + 1);
        return XkbChangeMap(SessionDisplay(), map, &changes) == True;
    }

    XkbDescPtr working_ = nullptr;
    XkbDescPtr original_ = nullptr;
};

bool KeycodeIsDown(const char keys[32], uint8_t code) {
    return (static_cast<unsigned char>(keys[code / 8]) >> (code % 8) & 1) != 0;
}

// The keycodes of the keys a user may hold from a shortcut, for one of kHeldModifierKeys.
std::vector<uint8_t> KeycodesOfHeldModifier(xkb_keymap* keymap, xkb_layout_index_t group,
                                            uint8_t heldKey) {
    std::vector<xkb_keysym_t> keysyms;
    switch (heldKey) {
        case 0x10:
            keysyms = {XKB_KEY_Shift_L, XKB_KEY_Shift_R};
            break;
        case 0x11:
            keysyms = {XKB_KEY_Control_L, XKB_KEY_Control_R};
            break;
        case 0x12:
            keysyms = {XKB_KEY_Alt_L, XKB_KEY_Alt_R, XKB_KEY_Meta_L, XKB_KEY_Meta_R,
                       XKB_KEY_ISO_Level3_Shift};
            break;
        case 0x5B:
            keysyms = {XKB_KEY_Super_L};
            break;
        case 0x5C:
            keysyms = {XKB_KEY_Super_R};
            break;
        default:
            break;
    }
    std::vector<uint8_t> codes;
    for (const xkb_keysym_t keysym : keysyms) {
        const uint8_t code = KeycodeOfKeysym(keymap, group, keysym);
        if (code != 0) {
            codes.push_back(code);
        }
    }
    return codes;
}

struct XkbKeymapOfServer {
    xkb_context* Context = nullptr;
    xkb_keymap* Keymap = nullptr;
    xkb_layout_index_t Group = 0;

    XkbKeymapOfServer() {
        xcb_connection_t* connection = XGetXCBConnection(SessionDisplay());
        if (!xkb_x11_setup_xkb_extension(
                connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr)) {
            return;
        }
        const int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
        Context = xkb_context_new(static_cast<xkb_context_flags>(XKB_CONTEXT_NO_DEFAULT_INCLUDES |
                                                                 XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
        if (device < 0 || Context == nullptr) {
            return;
        }
        Keymap = xkb_x11_keymap_new_from_device(Context, connection, device,
                                                XKB_KEYMAP_COMPILE_NO_FLAGS);
        if (Keymap == nullptr) {
            return;
        }
        xkb_state* live = xkb_x11_state_new_from_device(Keymap, connection, device);
        if (live != nullptr) {
            Group = xkb_state_serialize_layout(live, XKB_STATE_LAYOUT_EFFECTIVE);
            xkb_state_unref(live);
        }
    }
    ~XkbKeymapOfServer() {
        xkb_keymap_unref(Keymap);
        xkb_context_unref(Context);
    }
    XkbKeymapOfServer(const XkbKeymapOfServer&) = delete;
    XkbKeymapOfServer& operator=(const XkbKeymapOfServer&) = delete;
};

// Caps Lock as the user left it: the Lock modifier among the locked ones.
KeyboardState ReadKeyboardState() {
    KeyboardState state;
    XkbStateRec xkbState{};
    if (XkbGetState(SessionDisplay(), XkbUseCoreKbd, &xkbState) == Success) {
        state.CapsLockOn = (xkbState.locked_mods & LockMask) != 0;
    }
    return state;
}

}  // namespace

bool ReadX11Keyboard(X11Keyboard& keyboard) {
    XkbKeymapOfServer server;
    if (server.Keymap == nullptr) {
        return false;
    }
    ReadKeysOfKeymap(server.Keymap, server.Group, keyboard);
    ReadCoreMap(keyboard.CoreMap);
    return true;
}

bool TypeX11Script(const Text& script) {
    Display* display = SessionDisplay();
    XkbKeymapOfServer server;
    if (server.Keymap == nullptr) {
        return false;
    }
    std::vector<std::vector<uint8_t>> heldCodes;
    for (const uint8_t held : kHeldModifierKeys) {
        heldCodes.push_back(KeycodesOfHeldModifier(server.Keymap, server.Group, held));
    }
    ModifierWaitSystem wait;
    wait.KeyIsDown = [&](uint8_t held) {
        char keys[32] = {};
        XQueryKeymap(display, keys);
        for (size_t i = 0; i < 5; ++i) {
            if (kHeldModifierKeys[i] == held) {
                for (const uint8_t code : heldCodes[i]) {
                    if (KeycodeIsDown(keys, code)) {
                        return true;
                    }
                }
            }
        }
        return false;
    };
    wait.NowMs = NowMs;
    wait.SleepMs = SleepMs;
    WaitForReleasedModifiers(wait);

    X11Keyboard keyboard;
    if (!ReadX11Keyboard(keyboard)) {
        return false;
    }
    const KeyLayout layout = LayoutOfX11Keyboard(keyboard);
    std::vector<KeyEvent> events = TranslateKeyScript(script, layout, ReadKeyboardState());
    for (const KeyEvent& release : FinalReleases(layout)) {
        events.push_back(release);
    }

    std::vector<uint32_t> keysymOfEvent(events.size(), 0);
    for (size_t i = 0; i < events.size(); ++i) {
        if (events[i].Character != 0) {
            keysymOfEvent[i] = xkb_utf32_to_keysym(events[i].Character);
        }
    }
    const SpareBindingPlan plan = PlanSpareBindings(keysymOfEvent, SpareKeycodes(keyboard.CoreMap));

    PressedKeys pressed;
    SpareKeyBinder binder;
    for (const BindingChunk& chunk : plan.Chunks) {
        const bool bound = binder.Bind(chunk.Bindings);
        if (bound) {
            XSync(display, False);
        }
        for (size_t i = chunk.FirstEvent; i < chunk.EndEvent; ++i) {
            const KeyEvent& event = events[i];
            const uint8_t code =
                event.Character != 0 ? (bound ? plan.KeycodeOfEvent[i] : 0) : event.KeyCode;
            pressed.Send(code, event.Direction == KeyDirection::Press);
        }
        if (!chunk.Bindings.empty()) {
            // A borrowed key never stays down past its binding.
            for (const KeyBinding& binding : chunk.Bindings) {
                pressed.Send(binding.Keycode, false);
            }
            XSync(display, False);
            SleepMs(kBindingSettleMs);
            binder.Restore(chunk.Bindings);
        }
    }
    pressed.ReleaseAll();
    XSync(display, False);
    return true;
}
