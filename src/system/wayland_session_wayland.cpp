/*
 * Keeps one connection to the compositor and mirrors in a Parts object what it announces. Events
 * are handled during roundtrips: OnGlobal binds the wanted interfaces, OnToplevel adds a window to
 * the list, and the handle's listeners update that window's fields. Open makes the first two
 * roundtrips and Refresh the later ones, while the const methods only read what has been gathered.
 * The listeners hold the address of Parts, so it must stay in place as long as the connection
 * lives. ListWaylandGlobals uses the same registry listener with Binds off and a Parts of its own.
 */
#include "system/wayland_session_wayland.h"

#include <wayland-client.h>

#include <cstring>

#include "system/seat_keymap_wayland.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

// The protocol objects are plain pointers that Parts does not free: the session's destructor or
// ListWaylandGlobals gives them back. Null means that the object was not obtained.
struct WaylandSession::Parts {
    bool Binds = false;  // false: only the interface names are listed
    wl_display* Display = nullptr;
    wl_registry* Registry = nullptr;
    wl_seat* Seat = nullptr;
    zwp_virtual_keyboard_manager_v1* KeyboardMaker = nullptr;
    Text Keymap;
    zwlr_foreign_toplevel_manager_v1* Toplevels = nullptr;
    wl_keyboard* Keyboard = nullptr;
    std::vector<Text> Interfaces;
    // Each toplevel's handle with its window; the list only grows during a run.
    std::vector<std::pair<zwlr_foreign_toplevel_handle_v1*, std::unique_ptr<ListedWindow>>> Listed;
};

namespace {

using Parts = WaylandSession::Parts;

// The window has its own allocation, so the returned pointer stays valid when Listed grows and
// moves its entries. Null for a handle that is not in the list.
ListedWindow* WindowOfHandle(Parts& parts, zwlr_foreign_toplevel_handle_v1* handle) {
    for (auto& entry : parts.Listed) {
        if (entry.first == handle) {
            return entry.second.get();
        }
    }
    return nullptr;
}

void OnTitle(void*, zwlr_foreign_toplevel_handle_v1*, const char*) {}
void OnAppId(void* data, zwlr_foreign_toplevel_handle_v1* handle, const char* appId) {
    if (ListedWindow* window = WindowOfHandle(*static_cast<Parts*>(data), handle)) {
        window->AppId = appId;
    }
}
void OnOutput(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
void OnState(void* data, zwlr_foreign_toplevel_handle_v1* handle, wl_array* states) {
    ListedWindow* window = WindowOfHandle(*static_cast<Parts*>(data), handle);
    if (window == nullptr) {
        return;
    }
    // Each state event carries the full set, not a change, so the flag is cleared first and set
    // again only if the set names it. The array's size is in bytes: 8 bytes are two states.
    window->Activated = false;
    const auto* state = static_cast<const uint32_t*>(states->data);
    for (size_t i = 0; i < states->size / sizeof(uint32_t); ++i) {
        if (state[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED) {
            window->Activated = true;
        }
    }
}
void OnDone(void*, zwlr_foreign_toplevel_handle_v1*) {}
void OnClosed(void* data, zwlr_foreign_toplevel_handle_v1* handle) {
    if (ListedWindow* window = WindowOfHandle(*static_cast<Parts*>(data), handle)) {
        // The entry stays in the list: removing it would break pointers handed out and let a later
        // window get a number already used. The handle is destroyed with the session.
        window->Closed = true;
        window->Activated = false;
    }
}
void OnParent(void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {}

// The slots follow the order of the protocol's events; OnOutput fills two, for entering and for
// leaving an output.
const zwlr_foreign_toplevel_handle_v1_listener kToplevel = {OnTitle, OnAppId, OnOutput, OnOutput,
                                                            OnState, OnDone,  OnClosed, OnParent};

void OnToplevel(void* data, zwlr_foreign_toplevel_manager_v1*,
                zwlr_foreign_toplevel_handle_v1* handle) {
    auto& parts = *static_cast<Parts*>(data);
    auto window = std::make_unique<ListedWindow>();
    // Taken before the entry is added, so the first window gets 1 and 0 stands for none. Numbers
    // stay unique because entries are never erased.
    window->Id = parts.Listed.size() + 1;
    parts.Listed.emplace_back(handle, std::move(window));
    // The listener is attached within this callback, since the events describing the window follow
    // at once and would be dropped without one.
    zwlr_foreign_toplevel_handle_v1_add_listener(handle, &kToplevel, &parts);
}
void OnFinished(void*, zwlr_foreign_toplevel_manager_v1*) {}
const zwlr_foreign_toplevel_manager_v1_listener kToplevels = {OnToplevel, OnFinished};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
              uint32_t version) {
    auto& parts = *static_cast<Parts*>(data);
    // The name is recorded before the test of Binds, so the list fills in both modes.
    parts.Interfaces.emplace_back(interface);
    if (!parts.Binds) {
        return;
    }
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && parts.Seat == nullptr) {
        parts.Seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
        parts.Keyboard = wl_seat_get_keyboard(parts.Seat);
        KeepSeatKeymap(parts.Keyboard, parts.Keymap);
    } else if (std::strcmp(interface, zwlr_foreign_toplevel_manager_v1_interface.name) == 0) {
        // Asking for more than the announced version is a protocol error, and kToplevel covers the
        // events up to version 3: an announced 2 is bound as 2, a 5 as 3.
        parts.Toplevels = static_cast<zwlr_foreign_toplevel_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_foreign_toplevel_manager_v1_interface,
                             version < 3 ? version : 3));
        zwlr_foreign_toplevel_manager_v1_add_listener(parts.Toplevels, &kToplevels, &parts);
    } else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0) {
        parts.KeyboardMaker = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
    }
}
void OnGlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistry = {OnGlobal, OnGlobalRemove};

}  // namespace

std::vector<Text> ListWaylandGlobals() {
    Parts parts;
    parts.Display = wl_display_connect(nullptr);
    if (parts.Display == nullptr) {
        return {};
    }
    parts.Registry = wl_display_get_registry(parts.Display);
    wl_registry_add_listener(parts.Registry, &kRegistry, &parts);
    // One roundtrip is enough, since the compositor sends its globals before it answers the sync
    // request behind it.
    wl_display_roundtrip(parts.Display);
    wl_registry_destroy(parts.Registry);
    wl_display_disconnect(parts.Display);
    return parts.Interfaces;
}

WaylandSession::WaylandSession(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

std::unique_ptr<WaylandSession> WaylandSession::Open() {
    auto parts = std::make_unique<Parts>();
    parts->Binds = true;
    parts->Display = wl_display_connect(nullptr);
    if (parts->Display == nullptr) {
        return nullptr;
    }
    // Made now, so that the destructor gives everything back on the way out below too.
    std::unique_ptr<WaylandSession> session(new WaylandSession(std::move(parts)));
    Parts& own = *session->parts_;
    // `own` refers to the heap object that the session holds, so the address given to the listener
    // stays good after `session` is returned.
    own.Registry = wl_display_get_registry(own.Display);
    wl_registry_add_listener(own.Registry, &kRegistry, &own);
    // The globals, then what binding them brings: the windows and their states, the keymap.
    if (wl_display_roundtrip(own.Display) < 0 || wl_display_roundtrip(own.Display) < 0 ||
        own.Seat == nullptr || own.Toplevels == nullptr || own.KeyboardMaker == nullptr) {
        return nullptr;
    }
    return session;
}

WaylandSession::~WaylandSession() {
    Parts& own = *parts_;
    // Whatever hangs on the connection goes before EndSeatConnection disconnects it. That call
    // makes one more roundtrip, in which listeners may still run; Parts is freed only after this
    // body, so their data is still there.
    for (auto& entry : own.Listed) {
        zwlr_foreign_toplevel_handle_v1_destroy(entry.first);
    }
    if (own.Toplevels != nullptr) {
        zwlr_foreign_toplevel_manager_v1_stop(own.Toplevels);
    }
    if (own.KeyboardMaker != nullptr) {
        zwp_virtual_keyboard_manager_v1_destroy(own.KeyboardMaker);
    }
    EndSeatConnection(own.Display, own.Registry, own.Seat, own.Keyboard);
}

// May add windows and change listed ones, but pointers obtained earlier remain valid.
bool WaylandSession::Refresh() {
    return wl_display_roundtrip(parts_->Display) >= 0;
}

// If several windows are marked activated, the one listed first is returned. The pointer is good
// for the session's lifetime, though its fields can change with the next Refresh.
const ListedWindow* WaylandSession::ActivatedWindow() const {
    for (const auto& entry : parts_->Listed) {
        if (entry.second->Activated && !entry.second->Closed) {
            return entry.second.get();
        }
    }
    return nullptr;
}

// A closed window is still found, so callers have to look at Closed themselves.
const ListedWindow* WaylandSession::WindowOf(uint64_t id) const {
    for (const auto& entry : parts_->Listed) {
        if (entry.second->Id == id) {
            return entry.second.get();
        }
    }
    return nullptr;
}

// Refers to the live text, which a later keymap event replaces; copy it to keep a particular
// state.
const Text& WaylandSession::SeatKeymap() const {
    return parts_->Keymap;
}
// This and the two below lend pointers that the session goes on owning: callers must not destroy
// them or use them after it is gone. In a session from Open none of the three is null.
wl_display* WaylandSession::Connection() const {
    return parts_->Display;
}
wl_seat* WaylandSession::Seat() const {
    return parts_->Seat;
}
zwp_virtual_keyboard_manager_v1* WaylandSession::KeyboardMaker() const {
    return parts_->KeyboardMaker;
}
