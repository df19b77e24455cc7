/*
 * Connects to the compositor and gathers the global objects needed to press keys through fake
 * input. Open drives it: a first roundtrip lets OnGlobal bind the seat and fake input, a second
 * follows the authenticate request, and failure at any step yields null. All handlers write into
 * one shared Parts, which the session owns and its destructor tears down.
 */
#include "system/kwin_session_wayland.h"

#include <wayland-client.h>

#include <cstring>

#include "fake-input-client-protocol.h"
#include "system/seat_keymap_wayland.h"

// Handlers keep this object's address, so it must stay on the heap; moving the unique_ptr into the
// session leaves it in place.
struct KWinSession::Parts {
    wl_display* Display = nullptr;
    wl_registry* Registry = nullptr;
    wl_seat* Seat = nullptr;
    wl_keyboard* Keyboard = nullptr;
    org_kde_kwin_fake_input* FakeInput = nullptr;
    Text Keymap;
};

namespace {

using Parts = KWinSession::Parts;

// keyboard_key, the only request typing needs, came with version 4.
const uint32_t kFakeInputVersion = 4;

// Runs once per announced global. The first seat wins, and fake input below version 4 is passed
// over: offered 3, FakeInput stays null and Open fails; offered 5, it is bound as 4.
void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
              uint32_t version) {
    auto& parts = *static_cast<Parts*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && parts.Seat == nullptr) {
        parts.Seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
        parts.Keyboard = wl_seat_get_keyboard(parts.Seat);
        KeepSeatKeymap(parts.Keyboard, parts.Keymap);
    } else if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 &&
               version >= kFakeInputVersion && parts.FakeInput == nullptr) {
        parts.FakeInput = static_cast<org_kde_kwin_fake_input*>(wl_registry_bind(
            registry, name, &org_kde_kwin_fake_input_interface, kFakeInputVersion));
    }
}
// Must exist though empty: libwayland aborts when an event meets a null listener entry.
void OnGlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistry = {OnGlobal, OnGlobalRemove};

}  // namespace

KWinSession::KWinSession(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

std::unique_ptr<KWinSession> KWinSession::Open() {
    auto parts = std::make_unique<Parts>();
    parts->Display = wl_display_connect(nullptr);
    if (parts->Display == nullptr) {
        return nullptr;
    }
    // Made now, so that the destructor gives everything back on the way out below too.
    std::unique_ptr<KWinSession> session(new KWinSession(std::move(parts)));
    Parts& own = *session->parts_;
    own.Registry = wl_display_get_registry(own.Display);
    wl_registry_add_listener(own.Registry, &kRegistry, &own);
    // The globals, then what binding them brings: the keymap.
    if (wl_display_roundtrip(own.Display) < 0 || own.Seat == nullptr || own.FakeInput == nullptr) {
        return nullptr;
    }
    org_kde_kwin_fake_input_authenticate(own.FakeInput, "Quickpick",
                                         "types the menu entry you picked");
    // The bind requests were queued after the first roundtrip's sync, so their replies, the keymap
    // among them, are due by this one.
    if (wl_display_roundtrip(own.Display) < 0) {
        return nullptr;
    }
    return session;
}

KWinSession::~KWinSession() {
    Parts& own = *parts_;
    // Null when Open gave up early. The proxy has to go while its connection is still open.
    if (own.FakeInput != nullptr) {
        org_kde_kwin_fake_input_destroy(own.FakeInput);
    }
    EndSeatConnection(own.Display, own.Registry, own.Seat, own.Keyboard);
}

// The reference points into the session and dies with it.
const Text& KWinSession::SeatKeymap() const {
    return parts_->Keymap;
}
wl_display* KWinSession::Connection() const {
    return parts_->Display;
}
org_kde_kwin_fake_input* KWinSession::FakeInput() const {
    return parts_->FakeInput;
}
