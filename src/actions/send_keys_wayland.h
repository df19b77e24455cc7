// Typing a keystroke script on a wlroots compositor: Quickpick's own virtual keyboard
// (zwp_virtual_keyboard_v1) with the keymap and events keys/virtual_typing_xkb.h plans.
#pragma once

#include "system/wayland_session_wayland.h"
#include "text/text.h"

// Types `script` into whatever has the keyboard focus, then releases Alt, Ctrl and Shift.
// Each chunk's keymap is uploaded and the compositor has taken it (a roundtrip) before its
// first key; a roundtrip every few events and at the end of each chunk keeps the keys in step
// with what the compositor has handled. Every key pressed is up again and the modifier state
// empty when the keyboard is destroyed, also when a step fails. False when nothing could be
// planned or the keyboard could not be made (nothing typed).
bool TypeWaylandScript(WaylandSession& session, const Text& script);
