// The keymap of the seat's keyboard as the compositor hands it to this client.
#pragma once

#include <wayland-client.h>

#include "text/text.h"

// Listens to `keyboard` for its keymap and keeps the latest one in `keymap` (XKB text; left as
// it is when the compositor sends another format or a file that cannot be read). `keymap`
// must outlive the keyboard's events: it is read after a roundtrip.
void KeepSeatKeymap(wl_keyboard* keyboard, Text& keymap);

// The keymap (XKB text) the compositor of WAYLAND_DISPLAY hands the seat's keyboard, read on
// a connection of its own that is closed again; "" when there is no compositor or the seat has
// no keyboard.
Text ReadSeatKeymap();

// Ends a connection that listened to its seat's keyboard: destroys `keyboard`, `seat` and
// `registry` (each may be null), lets the compositor handle that, and disconnects `display`.
// Whatever else the connection bound is destroyed before.
void EndSeatConnection(wl_display* display, wl_registry* registry, wl_seat* seat,
                       wl_keyboard* keyboard);
