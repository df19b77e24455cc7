#include "actions/keyboard_state_x11.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>
#include <poll.h>

#include <cstring>

#include "actions/typing_exits_x11.h"
#include "keys/key_delivery.h"
#include "system/clock_posix.h"
#include "system/front_window_x11.h"

namespace {

// What the server says the user holds now; nothing when the XKB state cannot be read, so that
// the keys still down are waited for.
HeldKeyboard ReadHeldKeyboard(Display* display) {
    HeldKeyboard held;
    XkbStateRec state{};
    if (XkbGetState(display, XkbUseCoreKbd, &state) == Success) {
        held.DepressedMods = state.base_mods;
        held.LatchedMods = state.latched_mods;
    }
    char keys[32] = {};
    XQueryKeymap(display, keys);
    std::memcpy(held.KeysDown.data(), keys, sizeof keys);
    return held;
}

TypingStartSigns ReadTypingStartSigns(X11Session& session, Window target) {
    TypingStartSigns signs;
    signs.Held = ReadHeldKeyboard(session.Connection());
    signs.FocusWithTarget = target == 0 || FocusIsWithClientOf(session, target);
    return signs;
}

// A connection of its own that hears of what may make a run ready: every key press and
// release of every keyboard (raw events on the root window, delivered whatever grab is
// active) and every property change on the root window (the window manager's active window).
// Its events are only read and dropped: the signs are read again after each.
class ReadinessWatch {
  public:
    explicit ReadinessWatch(const char* displayName) : watch_(XOpenDisplay(displayName)) {
        if (watch_ == nullptr) {
            return;
        }
        const Window root = DefaultRootWindow(watch_);
        int opcode = 0;
        int event = 0;
        int error = 0;
        int major = 2;
        int minor = 1;  // raw events reach the root window under a grab from 2.1 on
        if (XQueryExtension(watch_, "XInputExtension", &opcode, &event, &error) &&
            XIQueryVersion(watch_, &major, &minor) == Success) {
            unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
            XISetMask(bits, XI_RawKeyPress);
            XISetMask(bits, XI_RawKeyRelease);
            XIEventMask mask{XIAllDevices, static_cast<int>(sizeof bits), bits};
            XISelectEvents(watch_, root, &mask, 1);
        }
        XSelectInput(watch_, root, PropertyChangeMask);
        XSync(watch_, False);  // selected before the signs are read again
    }
    ~ReadinessWatch() {
        if (watch_ != nullptr) {
            XCloseDisplay(watch_);
        }
    }
    ReadinessWatch(const ReadinessWatch&) = delete;
    ReadinessWatch& operator=(const ReadinessWatch&) = delete;

    // Returns once an event has come, or after `ms`.
    void WaitForEvent(uint32_t ms) {
        if (watch_ == nullptr) {
            SleepMs(ms);
            return;
        }
        if (XPending(watch_) == 0) {
            pollfd readable{ConnectionNumber(watch_), POLLIN, 0};
            poll(&readable, 1, static_cast<int>(ms));
        }
        while (XPending(watch_) > 0) {
            XEvent event;
            XNextEvent(watch_, &event);
            if (event.type == GenericEvent) {
                XFreeEventData(watch_, &event.xcookie);
            }
        }
    }

  private:
    Display* watch_ = nullptr;
};

}  // namespace

void WaitUntilReadyToType(X11Session& session, Window target) {
    if (ReadyToType(ReadTypingStartSigns(session, target))) {
        return;
    }
    ReadinessWatch watch(DisplayString(session.Connection()));
    WaitForRelease([&] { return !ReadyToType(ReadTypingStartSigns(session, target)); },
                   WaitClock{NowMs, [&watch](uint32_t ms) { watch.WaitForEvent(ms); }});
}

namespace {

// What GTK's X11 backend selects on its connection: a changed keyboard, keymap or state, and of
// the state changes only those of the modifiers and the group.
const unsigned int kGtkXkbEvents = XkbNewKeyboardNotifyMask | XkbMapNotifyMask | XkbStateNotifyMask;
const unsigned long kGtkXkbStateDetails = XkbModifierStateMask | XkbGroupStateMask;

}  // namespace

QuietXkbEvents::QuietXkbEvents(Display* display) : display_(display) {
    quiet_ = XkbSelectEvents(display_, XkbUseCoreKbd, kGtkXkbEvents, 0) == True;
}

QuietXkbEvents::~QuietXkbEvents() {
    if (!quiet_) {
        return;
    }
    XkbSelectEvents(display_, XkbUseCoreKbd, kGtkXkbEvents, kGtkXkbEvents);
    XkbSelectEventDetails(display_, XkbUseCoreKbd, XkbStateNotify, XkbAllStateComponentsMask,
                          kGtkXkbStateDetails);
    XFlush(display_);
}

// The modifiers of Num Lock are those of the keys that carry its keysym in the core mapping.
ClearedLocks::ClearedLocks(Display* display) : display_(display) {
    XkbStateRec state{};
    if (XkbGetState(display_, XkbUseCoreKbd, &state) != Success) {
        return;
    }
    const uint8_t numLock = static_cast<uint8_t>(XkbKeysymToModifiers(display_, XK_Num_Lock));
    const uint8_t clear = LocksToClear(state.locked_mods, numLock);
    if (clear != 0 && XkbLockModifiers(display_, XkbUseCoreKbd, clear, 0) == True) {
        cleared_ = clear;
        XSync(display_, False);
    }
    WatchClearedLocks(this);
}

ClearedLocks::~ClearedLocks() {
    Restore();
    WatchClearedLocks(nullptr);
}

void ClearedLocks::Restore() {
    RestoreThrough(display_);
}

void ClearedLocks::RestoreThrough(Display* display) {
    if (cleared_ == 0) {
        return;
    }
    XkbLockModifiers(display, XkbUseCoreKbd, cleared_, cleared_);
    cleared_ = 0;
    XSync(display, False);
}
