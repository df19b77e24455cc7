// Typing a keystroke script on KWin: its fake input presses the keys of the user's active
// layout (keys/fake_input_typing_xkb.h plans them).
#pragma once

#include "system/kwin_session_wayland.h"
#include "text/text.h"

// Types `script` into whatever has the keyboard focus, then releases the Alt, Ctrl and Shift
// it pressed.
// The keys go in short bursts, each handled by KWin and followed by a short pause, so that a
// slow client keeps up. Every key pressed is up again when it returns, also when a step
// fails. False when nothing could be planned (nothing typed).
bool TypeFakeInputScript(KWinSession& session, const Text& script);
