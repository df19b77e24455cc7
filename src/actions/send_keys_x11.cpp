#include "actions/send_keys_x11.h"

#include <X11/XKBlib.h>
#include <X11/Xlib-xcb.h>
#include <X11/extensions/XTest.h>
#include <poll.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <vector>

#include "keys/key_delivery.h"
#include "system/clock_posix.h"
#include "system/x11_session_x11.h"

namespace {

void ReadCoreMap(Display* display, CoreKeyMap& map) {
    int lowest = 0;
    int highest = 0;
    XDisplayKeycodes(display, &lowest, &highest);
    int per = 0;
    KeySym* keysyms =
        XGetKeyboardMapping(display, static_cast<KeyCode>(lowest), highest - lowest + 1, &per);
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
    Display* Connection = nullptr;
    std::array<bool, 256> Down{};

    void Send(uint8_t code, bool press) {
        if (code == 0 || Down[code] == press) {
            return;  // never a release of a key this run did not press
        }
        XTestFakeKeyEvent(Connection, code, press ? True : False, CurrentTime);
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
    explicit SpareKeyBinder(Display* display) : display_(display) {
        const unsigned int parts = XkbKeyTypesMask | XkbKeySymsMask;
        working_ = XkbGetMap(display_, parts, XkbUseCoreKbd);
        original_ = XkbGetMap(display_, parts, XkbUseCoreKbd);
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

    // Binds `bindings` in one change of the keymap, which also takes the symbols off the
    // keycodes of the previous binding that `bindings` leaves out.
    bool Bind(const std::vector<KeyBinding>& bindings) {
        if (working_ == nullptr || original_ == nullptr || bindings.empty()) {
            return false;
        }
        std::vector<KeyBinding> changed = bound_;
        for (const KeyBinding& old : bound_) {
            XkbChangeTypesOfKey(working_, old.Keycode, 0, XkbGroup1Mask, nullptr, nullptr);
        }
        bound_.clear();
        for (const KeyBinding& binding : bindings) {
            int oneLevel[XkbNumKbdGroups] = {XkbOneLevelIndex};
            if (XkbChangeTypesOfKey(working_, binding.Keycode, 1, XkbGroup1Mask, oneLevel,
                                    nullptr) != Success) {
                return Send(working_, changed);
            }
            KeySym* syms = XkbResizeKeySyms(working_, binding.Keycode, 1);
            if (syms == nullptr) {
                return Send(working_, changed);
            }
            syms[0] = binding.Keysym;
            bound_.push_back(binding);
            changed.push_back(binding);
            used_.push_back(binding);
        }
        return Send(working_, changed);
    }

    // Puts back every keycode the run has bound, as the server had it at the start.
    void Restore() {
        if (used_.empty()) {
            return;
        }
        Send(original_, used_);
        for (const KeyBinding& binding : used_) {
            XkbChangeTypesOfKey(working_, binding.Keycode, 0, XkbGroup1Mask, nullptr, nullptr);
        }
        bound_.clear();
        used_.clear();
    }

  private:
    // Sends `map` for the span of keycodes from the lowest to the highest of `bindings`.
    bool Send(XkbDescPtr map, const std::vector<KeyBinding>& bindings) {
        if (bindings.empty()) {
            return false;
        }
        const auto byKeycode = [](const KeyBinding& a, const KeyBinding& b) {
            return a.Keycode < b.Keycode;
        };
        const uint8_t lowest =
            std::min_element(bindings.begin(), bindings.end(), byKeycode)->Keycode;
        const uint8_t highest =
            std::max_element(bindings.begin(), bindings.end(), byKeycode)->Keycode;
        XkbMapChangesRec changes{};
        changes.changed = XkbKeySymsMask;
        changes.first_key_sym = lowest;
        changes.num_key_syms = static_cast<unsigned char>(highest - lowest + 1);
        return XkbChangeMap(display_, map, &changes) == True;
    }

    Display* display_ = nullptr;
    XkbDescPtr working_ = nullptr;
    XkbDescPtr original_ = nullptr;
    std::vector<KeyBinding> bound_;  // bound now
    std::vector<KeyBinding> used_;   // bound at some time in the run
};

// The pings of one run to the window typed into, and their answers. The ping goes out on the
// session's connection, behind the key events, so it reaches the application after them; the
// answer, which the application sends to the root window for whoever selects substructure
// notification there, is read on a connection of its own, so that GTK's own selection on the
// root window stays as it is and no event of GTK's is taken from its queue.
class PingWatch {
  public:
    PingWatch(X11Session& session, Window target) : session_(session), target_(target) {
        if (target_ == 0 || !ReadTakesPings()) {
            return;
        }
        watch_ = XOpenDisplay(DisplayString(session_.Connection()));
        if (watch_ == nullptr) {
            return;
        }
        XSelectInput(watch_, DefaultRootWindow(watch_), SubstructureNotifyMask);
        XSync(watch_, False);  // selected before the first answer can come
        cookie_ = session_.ServerTime();
        firstCookie_ = cookie_ + 1;
    }
    ~PingWatch() {
        if (watch_ != nullptr) {
            XCloseDisplay(watch_);
        }
    }
    PingWatch(const PingWatch&) = delete;
    PingWatch& operator=(const PingWatch&) = delete;

    bool TakesPings() const { return watch_ != nullptr; }

    // Pings the window behind the events sent so far, without waiting.
    bool Ping() {
        last_ = PingFor(target_, session_.AtomOf("WM_PROTOCOLS"),
                        static_cast<uint32_t>(session_.AtomOf("_NET_WM_PING")), ++cookie_);
        return Send(last_);
    }

    // Pings the window and waits for the answer as long as answers keep coming: true once it
    // has come; false when `silenceMs` passed with no answer to any ping of the run (a hung
    // application, a window gone meanwhile).
    bool PingAndWait(uint32_t silenceMs) {
        if (!Ping()) {
            return false;
        }
        uint32_t since = NowMs();
        for (;;) {
            while (XPending(watch_) > 0) {
                XEvent event;
                XNextEvent(watch_, &event);
                if (event.type != ClientMessage) {
                    continue;
                }
                switch (ReplyToPing(MessageOf(event.xclient), last_, firstCookie_,
                                    DefaultRootWindow(watch_))) {
                    case PingReply::Awaited:
                        return true;
                    case PingReply::Earlier:
                        since = NowMs();
                        break;
                    case PingReply::Unrelated:
                        break;
                }
            }
            const uint32_t waited = NowMs() - since;
            if (waited >= silenceMs) {
                return false;
            }
            pollfd readable{ConnectionNumber(watch_), POLLIN, 0};
            poll(&readable, 1, static_cast<int>(silenceMs - waited));
        }
    }

  private:
    bool ReadTakesPings() {
        Atom* atoms = nullptr;
        int count = 0;
        session_.BeginErrorTrap();
        const Status read = XGetWMProtocols(session_.Connection(), target_, &atoms, &count);
        const bool fine = session_.EndErrorTrap() && read != 0;
        std::vector<uint32_t> protocols;
        if (fine) {
            for (int i = 0; i < count; ++i) {
                protocols.push_back(static_cast<uint32_t>(atoms[i]));
            }
        }
        if (atoms != nullptr) {
            XFree(atoms);
        }
        return ProtocolsTakePings(protocols,
                                  static_cast<uint32_t>(session_.AtomOf("_NET_WM_PING")));
    }

    bool Send(const PingMessage& ping) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = static_cast<Window>(ping.Window);
        event.xclient.message_type = static_cast<Atom>(ping.MessageType);
        event.xclient.format = ping.Format;
        for (int i = 0; i < 3; ++i) {
            event.xclient.data.l[i] = static_cast<long>(ping.Data[i]);
        }
        session_.BeginErrorTrap();
        const Status sent = XSendEvent(session_.Connection(), static_cast<Window>(ping.Window),
                                       False, NoEventMask, &event);
        return session_.EndErrorTrap() && sent != 0;
    }

    static PingMessage MessageOf(const XClientMessageEvent& message) {
        PingMessage received;
        received.Window = message.window;
        received.MessageType = message.message_type;
        received.Format = message.format;
        for (int i = 0; i < 3; ++i) {
            received.Data[i] = static_cast<uint32_t>(message.data.l[i]);
        }
        return received;
    }

    X11Session& session_;
    Window target_ = 0;
    Display* watch_ = nullptr;
    uint32_t cookie_ = 0;       // the cookie of the last ping
    uint32_t firstCookie_ = 0;  // the cookie of the run's first ping
    PingMessage last_;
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

    explicit XkbKeymapOfServer(Display* display) {
        xcb_connection_t* connection = XGetXCBConnection(display);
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
KeyboardState ReadKeyboardState(Display* display) {
    KeyboardState state;
    XkbStateRec xkbState{};
    if (XkbGetState(display, XkbUseCoreKbd, &xkbState) == Success) {
        state.CapsLockOn = (xkbState.locked_mods & LockMask) != 0;
    }
    return state;
}

}  // namespace

bool ReadX11Keyboard(Display* display, X11Keyboard& keyboard) {
    XkbKeymapOfServer server(display);
    if (server.Keymap == nullptr) {
        return false;
    }
    ReadKeysOfKeymap(server.Keymap, server.Group, keyboard);
    ReadCoreMap(display, keyboard.CoreMap);
    return true;
}

bool TypeX11Script(X11Session& session, Window target, const Text& script) {
    Display* display = session.Connection();
    XkbKeymapOfServer server(display);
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
    if (!ReadX11Keyboard(display, keyboard)) {
        return false;
    }
    const KeyLayout layout = LayoutOfX11Keyboard(keyboard);
    std::vector<KeyEvent> events = TranslateKeyScript(script, layout, ReadKeyboardState(display));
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
    pressed.Connection = display;
    SpareKeyBinder binder(display);
    const bool borrows = std::any_of(plan.Chunks.begin(), plan.Chunks.end(),
                                     [](const BindingChunk& c) { return !c.Bindings.empty(); });
    PingWatch pings(session, borrows ? target : 0);
    int unansweredInARow = 0;
    for (const BindingChunk& chunk : plan.Chunks) {
        const bool bound = binder.Bind(chunk.Bindings);
        if (bound) {
            XSync(display, False);
        }
        const BindingHold hold =
            HoldOfChunk(!chunk.Bindings.empty(), pings.TakesPings(), unansweredInARow);
        for (size_t i = chunk.FirstEvent; i < chunk.EndEvent; ++i) {
            const KeyEvent& event = events[i];
            const uint8_t code =
                event.Character != 0 ? (bound ? plan.KeycodeOfEvent[i] : 0) : event.KeyCode;
            pressed.Send(code, event.Direction == KeyDirection::Press);
            // Answers along the way show a slow application still at work on the chunk.
            if (hold == BindingHold::UntilAnswer &&
                (i - chunk.FirstEvent + 1) % kEventsPerPing == 0) {
                pings.Ping();
            }
        }
        if (hold == BindingHold::Nothing) {
            continue;
        }
        // A borrowed key never stays down past its binding.
        for (const KeyBinding& binding : chunk.Bindings) {
            pressed.Send(binding.Keycode, false);
        }
        XSync(display, False);
        if (hold == BindingHold::UntilAnswer) {
            unansweredInARow = pings.PingAndWait(kPingSilenceMs) ? 0 : unansweredInARow + 1;
        } else {
            SleepMs(kBindingSettleMs);
        }
        // The next chunk's binding replaces this one in the same change of the keymap.
    }
    binder.Restore();
    pressed.ReleaseAll();
    XSync(display, False);
    return true;
}
