// Quickpick's own connection to a wlroots compositor, apart from GTK's: the windows the
// compositor lists (foreign toplevels: app id, whether it is the activated one), the seat's
// keyboard as the compositor hands it to clients (its keymap), and the virtual keyboard
// manager the typer makes its keyboard with. Everything lives in the session object; nothing
// of it is global.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "text/text.h"

struct wl_display;
struct wl_seat;
struct zwp_virtual_keyboard_manager_v1;

// The interface names a compositor's registry lists, read on a connection of their own that
// is closed again; empty when no compositor answers at WAYLAND_DISPLAY.
std::vector<Text> ListWaylandGlobals();

// One window of the compositor's list. Id is Quickpick's own number for it (1, 2, ...), a
// WindowHandle for the launch sequence.
struct ListedWindow {
    uint64_t Id = 0;
    Text AppId;
    bool Activated = false;
    bool Closed = false;
};

class WaylandSession {
  public:
    // Connects and reads the compositor's lists (one roundtrip for the globals, one for the
    // windows and the keymap); null when there is no compositor or it lacks the foreign
    // toplevel manager, the virtual keyboard manager or a seat.
    static std::unique_ptr<WaylandSession> Open();
    ~WaylandSession();
    WaylandSession(const WaylandSession&) = delete;
    WaylandSession& operator=(const WaylandSession&) = delete;

    // Handles whatever the compositor has sent meanwhile (one roundtrip); false once the
    // connection is broken.
    bool Refresh();

    // The activated window of the list; nullptr when none is.
    const ListedWindow* ActivatedWindow() const;
    // The window of `id`; nullptr for one never listed.
    const ListedWindow* WindowOf(uint64_t id) const;

    // The keymap (xkb text) the compositor gave the seat's keyboard last; "" when it gave
    // none (a seat without keyboard).
    const Text& SeatKeymap() const;

    wl_display* Connection() const;
    wl_seat* Seat() const;
    zwp_virtual_keyboard_manager_v1* KeyboardMaker() const;

    // What the listeners of the protocols' C glue fill in.
    struct Parts;

  private:
    explicit WaylandSession(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> parts_;
};
