#include "actions/send_keys_x11.h"

#include <X11/XKBlib.h>
#include <X11/Xlib-xcb.h>
#include <poll.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <array>
#include <functional>
#include <vector>

#include "actions/borrowed_keys_x11.h"
#include "actions/keyboard_state_x11.h"
#include "actions/typing_exits_x11.h"
#include "keys/catch_up.h"
#include "keys/key_delivery.h"
#include "system/clock_posix.h"
#include "system/front_window_x11.h"
#include "system/x11_session_x11.h"
#include "system/xtest_keyboard_x11.h"

namespace {

// What one event read on a watching connection says: nothing, that the awaited answer is on
// its way (an earlier one came), or the awaited answer itself.
enum class Seen { Nothing, Progress, Awaited };

// Reads the events of `watch` until `judge` (Seen judge(const XEvent&)) sees the awaited one:
// true then; false once `silenceMs` passed since the start or the last progress, or a stop was
// asked for (TypingStopRequested).
template <typename Judge>
bool WatchEvents(Display* watch, uint32_t silenceMs, const Judge& judge) {
    uint32_t since = NowMs();
    for (;;) {
        while (XPending(watch) > 0) {
            XEvent event;
            XNextEvent(watch, &event);
            switch (judge(event)) {
                case Seen::Awaited:
                    return true;
                case Seen::Progress:
                    since = NowMs();
                    break;
                case Seen::Nothing:
                    break;
            }
        }
        const uint32_t waited = NowMs() - since;
        if (waited >= silenceMs || TypingStopRequested()) {
            return false;
        }
        pollfd readable{ConnectionNumber(watch), POLLIN, 0};
        poll(&readable, 1, static_cast<int>(silenceMs - waited));
    }
}

// The pings of one run to the window typed into, and their answers. The ping goes out on the
// session's connection, behind the key events, so it reaches the application after them; the
// answer, which the application sends to the root window, is read on a connection of its own,
// so that GTK's own selection on the root window stays as it is and no event of GTK's is taken
// from its queue. Toolkits address the answer to different listeners there: GTK to whoever
// selects substructure notification, Qt 5 to whoever selects structure notification (and to
// the window manager's redirection); the watch selects both, or Qt's answers never reach it
// and a Qt window is taken for hung after two chunks.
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
        XSelectInput(watch_, DefaultRootWindow(watch_),
                     SubstructureNotifyMask | StructureNotifyMask);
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
        const Window root = DefaultRootWindow(watch_);
        return WatchEvents(watch_, silenceMs, [this, root](const XEvent& event) {
            if (event.type != ClientMessage) {
                return Seen::Nothing;
            }
            switch (ReplyToPing(MessageOf(event.xclient), last_, firstCookie_, root)) {
                case PingReply::Awaited:
                    return Seen::Awaited;
                case PingReply::Earlier:
                    return Seen::Progress;
                case PingReply::Unrelated:
                    break;
            }
            return Seen::Nothing;
        });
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

// The window manager's reaction to each keymap change. Window managers fetch the new keymap
// and grab their shortcut keys anew when it changes; metacity and mutter ask the server to
// compile a whole keymap (GetKbdByName) twice and make some hundreds of grabs, and while the
// server does that, an application that fetches the keymap for every key (xterm) reads only a
// few keys a millisecond: a settle time after the keys ran out before it had read them. So
// each change is followed by a question that the window manager answers only after it has
// handled every event before it, the change's notices included: _NET_REQUEST_FRAME_EXTENTS
// for an unmapped window of our own, answered by setting its _NET_FRAME_EXTENTS (the
// PropertyNotify is read on a connection of its own, as the pings' answers are).
class WindowManagerWatch {
  public:
    WindowManagerWatch(X11Session& session, bool wanted) {
        if (!wanted || !ManagerSupports(session, "_NET_REQUEST_FRAME_EXTENTS")) {
            return;
        }
        watch_ = XOpenDisplay(DisplayString(session.Connection()));
        if (watch_ == nullptr) {
            return;
        }
        XSetWindowAttributes attributes{};
        attributes.event_mask = PropertyChangeMask;
        window_ = XCreateWindow(watch_, DefaultRootWindow(watch_), -1, -1, 1, 1, 0, 0, InputOnly,
                                CopyFromParent, CWEventMask, &attributes);
        request_ = XInternAtom(watch_, "_NET_REQUEST_FRAME_EXTENTS", False);
        extents_ = XInternAtom(watch_, "_NET_FRAME_EXTENTS", False);
        XSync(watch_, False);
    }
    ~WindowManagerWatch() {
        if (watch_ != nullptr) {
            XDestroyWindow(watch_, window_);
            XCloseDisplay(watch_);
        }
    }
    WindowManagerWatch(const WindowManagerWatch&) = delete;
    WindowManagerWatch& operator=(const WindowManagerWatch&) = delete;

    bool Answers() const { return watch_ != nullptr; }

    // Asks the window manager and waits for its answer: true once it has come, false after
    // `silenceMs` without it (a window manager busy for that long, or one that lists the
    // request and ignores it). The caller has made its change reach the server first.
    bool AskAndWait(uint32_t silenceMs) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window_;
        event.xclient.message_type = request_;
        event.xclient.format = 32;
        XSendEvent(watch_, DefaultRootWindow(watch_), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &event);
        XFlush(watch_);
        return WatchEvents(watch_, silenceMs, [this](const XEvent& answer) {
            return answer.type == PropertyNotify && answer.xproperty.window == window_ &&
                           answer.xproperty.atom == extents_
                       ? Seen::Awaited
                       : Seen::Nothing;
        });
    }

  private:
    Display* watch_ = nullptr;
    Window window_ = 0;
    Atom request_ = 0;
    Atom extents_ = 0;
};

struct XkbKeymapOfServer {
    xkb_context* Context = nullptr;
    xkb_keymap* Keymap = nullptr;
    xkb_layout_index_t Group = 0;

    // The keymap of XKB device `device`, the core keyboard by default; the group of the core
    // keyboard's state, which is the one the user switches.
    explicit XkbKeymapOfServer(Display* display, int device = XkbUseCoreKbd) {
        xcb_connection_t* connection = XGetXCBConnection(display);
        if (!xkb_x11_setup_xkb_extension(
                connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr)) {
            return;
        }
        const int32_t core = xkb_x11_get_core_keyboard_device_id(connection);
        Context = xkb_context_new(static_cast<xkb_context_flags>(XKB_CONTEXT_NO_DEFAULT_INCLUDES |
                                                                 XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
        if (core < 0 || Context == nullptr) {
            return;
        }
        Keymap = xkb_x11_keymap_new_from_device(Context, connection,
                                                device == XkbUseCoreKbd ? core : device,
                                                XKB_KEYMAP_COMPILE_NO_FLAGS);
        if (Keymap == nullptr) {
            return;
        }
        xkb_state* live = xkb_x11_state_new_from_device(Keymap, connection, core);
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

}  // namespace

bool ReadX11Keyboard(Display* display, int device, X11Keyboard& keyboard) {
    XkbKeymapOfServer server(display, device);
    if (server.Keymap == nullptr) {
        return false;
    }
    ReadKeysOfKeymap(server.Keymap, server.Group, keyboard);
    ReadCoreMapOfKeymap(server.Keymap, keyboard.CoreMap);
    return true;
}

namespace {

// --- prepare: everything a run needs, before its first key event ----------------------------

// Everything a run types.
struct PreparedTyping {
    int Keyboard = XkbUseCoreKbd;  // the XKB device the keys come from (XTestKeyboardOf)
    std::vector<KeyEvent> Events;  // the script's, then the final releases
    SpareBindingPlan Plan;         // the chunks of Events and their borrowed keycodes
    SpareKeymapChanges Changes;    // what each chunk changes in the keymap
    uint8_t ShiftKey = 0;          // the Shift a borrowed keycode's Shift level is typed with
    std::vector<bool> FlushKey;    // per event, or empty: a tap of the flush key (WithCatchUps)
    std::vector<bool> WaitBefore;  // per event, or empty: the application catches up first
};

// The key whose tap makes LibreOffice Writer insert the characters it holds back
// (WithCatchUps): it is on no keyboard, VCL passes it on as a function key that Writer has no
// command for, and no desktop binds it.
const xkb_keysym_t kFlushKeysym = XKB_KEY_F21;

// The events of `script` on the keyboard as the server has it once typing may start
// (WaitUntilReadyToType: the focus with `target`, the user holding no key), with the final
// releases, and the borrowing of spare keycodes for the characters it has no key for. The
// translation sees no lock: the run clears the locks before its first key (ClearedLocks).
// False when the keymap cannot be read.
bool PrepareTyping(X11Session& session, Window target, const Text& script, PreparedTyping& typing) {
    Display* display = session.Connection();
    WaitUntilReadyToType(session, target);
    X11Keyboard keyboard;
    if (!ReadX11Keyboard(display, typing.Keyboard, keyboard)) {
        return false;
    }
    const KeyLayout layout = LayoutOfX11Keyboard(keyboard);
    typing.Events = TranslateKeyScript(script, layout, KeyboardState{});
    for (const KeyEvent& release : FinalReleases(layout)) {
        typing.Events.push_back(release);
    }
    if (target != 0 && HandlesKeysOutOfOrder(NamingOfWindow(session, target).Class)) {
        CaughtUpEvents caught = WithCatchUps(typing.Events, CatchUpKeysOfLayout(layout));
        typing.Events = std::move(caught.Events);
        typing.FlushKey = std::move(caught.FlushKey);
        typing.WaitBefore = std::move(caught.WaitBefore);
    }
    std::vector<uint32_t> keysymOfEvent(typing.Events.size(), 0);
    for (size_t i = 0; i < typing.Events.size(); ++i) {
        if (typing.Events[i].Character != 0) {
            keysymOfEvent[i] = xkb_utf32_to_keysym(typing.Events[i].Character);
        } else if (!typing.FlushKey.empty() && typing.FlushKey[i]) {
            keysymOfEvent[i] = kFlushKeysym;
        }
    }
    // Two levels on each spare keycode where the keyboard has a Shift: half as many changes.
    typing.ShiftKey = layout.CodeOfName(NamedKey::Shift);
    typing.Plan = PlanSpareBindings(keysymOfEvent, SpareKeycodes(keyboard.CoreMap),
                                    typing.ShiftKey != 0 ? 2 : 1);
    typing.Changes = PlanKeymapChanges(typing.Plan);
    return true;
}

// --- deliver: the chunks, each with its keymap change in place -------------------------------

// Lets the application catch up before the next event (WaitBefore): once the server has
// delivered every event so far, waits for the answer to a ping behind them (the application
// has read them all), then kCatchUpSettleMs in which no key comes, so that it finds no more
// keyboard input pending once it has handled them and runs what it put off.
void CatchUp(Display* display, PingWatch& pings) {
    XSync(display, False);
    if (pings.TakesPings()) {
        pings.PingAndWait(kPingSilenceMs);
    }
    SleepMs(kCatchUpSettleMs);
}

// Sends the events of `chunk`: a key event on its key, a character on the keycode the plan
// borrowed for it while the chunk's change is `bound`, else not at all; Shift goes down (or
// up) around a character whose level needs it (ShiftAroundLevel) and back after its release.
// With `pingAlong`, a ping behind every kEventsPerPing events: answers along the way show a
// slow application still at work on the chunk.
void SendChunkEvents(Display* display, const PreparedTyping& typing, const BindingChunk& chunk,
                     bool bound, bool pingAlong, PressedKeys& pressed, PingWatch& pings) {
    ShiftAround around = ShiftAround::Nothing;
    for (size_t i = chunk.FirstEvent; i < chunk.EndEvent; ++i) {
        if (!typing.WaitBefore.empty() && typing.WaitBefore[i]) {
            CatchUp(display, pings);
        }
        const KeyEvent& event = typing.Events[i];
        const bool press = event.Direction == KeyDirection::Press;
        const bool onBorrowed =
            event.Character != 0 || (!typing.FlushKey.empty() && typing.FlushKey[i]);
        const uint8_t code =
            onBorrowed ? (bound ? typing.Plan.KeycodeOfEvent[i] : 0) : event.KeyCode;
        if (onBorrowed && code != 0 && press) {
            around = ShiftAroundLevel(typing.Plan.LevelOfEvent[i], pressed.IsDown(typing.ShiftKey));
            if (around != ShiftAround::Nothing) {
                pressed.Send(typing.ShiftKey, around == ShiftAround::Press);
            }
        }
        pressed.Send(code, press);
        if (onBorrowed && !press && around != ShiftAround::Nothing) {
            pressed.Send(typing.ShiftKey, around == ShiftAround::Release);
            around = ShiftAround::Nothing;
        }
        if (pingAlong && (i - chunk.FirstEvent + 1) % kEventsPerPing == 0) {
            pings.Ping();
        }
    }
}

// Keeps the binding of a chunk that borrowed keycodes until the application has read its keys
// (`hold`): lets the borrowed keys up, waits until the server has delivered every event, then
// for the answer to a ping behind them or for the settle time. Returns how many chunks in a
// row, this one included, had their ping go unanswered.
int HoldChunkBinding(Display* display, const BindingChunk& chunk, BindingHold hold,
                     int unansweredInARow, PressedKeys& pressed, PingWatch& pings) {
    for (const KeyBinding& binding : chunk.Bindings) {
        pressed.Send(binding.Keycode, false);
    }
    XSync(display, False);
    if (hold == BindingHold::UntilAnswer) {
        return pings.PingAndWait(kPingSilenceMs) ? 0 : unansweredInARow + 1;
    }
    SleepMs(kBindingSettleMs);
    return unansweredInARow;
}

// Types the chunks of `typing` in order, each chunk's keys once the window manager has handled
// its keymap change (WaitsForWindowManager); the next chunk's change replaces the previous one's
// binding in the same request. Before each chunk, `focusStays` says whether the keys would
// still reach the target: false stops the run there (false), with the rest of the script
// untyped.
bool DeliverChunks(Display* display, const PreparedTyping& typing, PressedKeys& pressed,
                   BorrowedKeycodes& borrowed, PingWatch& pings, WindowManagerWatch& manager,
                   const std::function<bool()>& focusStays) {
    int unansweredInARow = 0;
    int managerUnansweredInARow = 0;
    for (size_t c = 0; c < typing.Plan.Chunks.size(); ++c) {
        if (!focusStays()) {
            return false;
        }
        const BindingChunk& chunk = typing.Plan.Chunks[c];
        const bool bound = borrowed.Make(typing.Changes.OfChunk[c]);
        if (bound) {
            XSync(display, False);
        }
        if (WaitsForWindowManager(bound, manager.Answers(), managerUnansweredInARow)) {
            managerUnansweredInARow =
                manager.AskAndWait(kManagerSilenceMs) ? 0 : managerUnansweredInARow + 1;
        }
        const BindingHold hold =
            HoldOfChunk(!chunk.Bindings.empty(), pings.TakesPings(), unansweredInARow);
        SendChunkEvents(display, typing, chunk, bound, hold == BindingHold::UntilAnswer, pressed,
                        pings);
        if (hold != BindingHold::Nothing) {
            unansweredInARow =
                HoldChunkBinding(display, chunk, hold, unansweredInARow, pressed, pings);
        }
    }
    return true;
}

}  // namespace

// Prepare, then deliver, on the keyboard XTest's events come from. From the first key event
// on, what the run borrows has an owner that gives it back on every way out (TypingExits: also
// a signal, an X error, a lost connection): the borrowed keycodes are put back, then every key
// still down comes up, then the locks cleared for the run are locked again.
// A signal's TypingStopped unwinds through the owners and `exits`, whose end ends the program
// by the signal; the handler below only gives the unwinding somewhere to go (without one the
// C++ runtime would abort before any owner gave anything back).
bool TypeX11Script(X11Session& session, Window target, const Text& script) try {
    TypingExits exits(session);
    Display* display = session.Connection();
    PreparedTyping typing;
    typing.Keyboard = XTestKeyboardOf(display);
    if (!PrepareTyping(session, target, script, typing)) {
        return false;
    }
    QuietXkbEvents quiet(display);
    ClearedLocks locks(display);
    PressedKeys pressed(display);
    BorrowedKeycodes borrowed(display, typing.Keyboard, typing.Changes, pressed);
    const bool pingsWanted = !typing.Changes.Borrowed.empty() || !typing.WaitBefore.empty();
    PingWatch pings(session, pingsWanted ? target : 0);
    const std::function<bool()> focusStays = [&session, target] {
        return target == 0 || FocusIsWithClientOf(session, target);
    };
    WindowManagerWatch manager(session, !typing.Changes.Borrowed.empty());
    return DeliverChunks(display, typing, pressed, borrowed, pings, manager, focusStays);
} catch (const TypingStopped&) {
    return false;
}
