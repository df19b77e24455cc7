// Typing a keystroke script on a wlroots compositor: Quickpick's own virtual keyboard
// (zwp_virtual_keyboard_v1) with the keymap and events keys/virtual_typing_xkb.h plans.
#pragma once

#include "system/wayland_session_wayland.h"
#include "text/text.h"

// Types `script` into whatever has the keyboard focus, then releases Alt, Ctrl and Shift.
// Each chunk's keymap is uploaded, the compositor has taken it (a roundtrip) and the clients
// have had time to compile it before its first key; the keys go in short bursts, each handled
// by the compositor and followed by a short pause, so that a slow client keeps up with them. Every
// key pressed is up again and the modifier state empty when the keyboard is destroyed, also when a
// step fails. False when nothing could be planned or the keyboard could not be made (nothing
// typed).
bool TypeWaylandScript(WaylandSession& session, const Text& script);
