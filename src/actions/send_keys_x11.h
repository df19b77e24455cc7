// Typing a keystroke script on an X desktop: the keyboard's current keymap read through
// libxkbcommon, the events of the pure translation delivered with XTest, and the characters
// the keymap has no key for typed on borrowed spare keycodes.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

#include "keys/keymap_layout_xkb.h"
#include "system/x11_session_x11.h"
#include "text/text.h"

// Reads the keymap of XKB device `device` (XTestKeyboardOf: the keyboard XTest's events come
// from) in the core keyboard's current group (layout) as ReadKeysOfKeymap does, and its keysyms
// for the spare keycodes from the same reading (ReadCoreMapOfKeymap). False when the keymap
// cannot be read.
bool ReadX11Keyboard(Display* display, int device, X11Keyboard& keyboard);

// How long a borrowed keycode keeps its character after its keys went to the server, for a
// window that does not answer pings: the applications fetch a changed keymap only when they
// read the key.
const uint32_t kBindingSettleMs = 50;

// A window that takes pings (_NET_WM_PING) gets one behind every kEventsPerPing key events and
// one at the end of each chunk of borrowed keycodes; the chunk's binding stays until the last
// one has been answered, for as long as answers keep coming. After kPingSilenceMs without any
// answer the chunk's keycodes are put back all the same; after two such chunks in a row the
// rest of the run goes on as for a window that takes no pings (HoldOfChunk).
const uint32_t kEventsPerPing = 64;
const uint32_t kPingSilenceMs = 1000;

// How long no key comes after the application answered a ping, where it is to catch up with
// the keys before (WithCatchUps: LibreOffice Writer, after a key it runs as a command): time
// to handle the keys it has read, find no more pending and run the command.
const uint32_t kCatchUpSettleMs = 50;

// How long a chunk's keys wait at most for the window manager to have handled the chunk's
// keymap change (WindowManagerWatch).
const uint32_t kManagerSilenceMs = 1000;

// Types `script` into whatever has the keyboard focus, then releases Alt, Ctrl and Shift;
// first waits (at most a second, woken by key and focus events) until the focus is with the
// target's client and the server shows no key down and no modifier depressed or latched
// (WaitUntilReadyToType): a held Ctrl on any key that carries it, or the access key that
// picked the entry, would change or swallow the first keys. It reads the keymap once, after
// that wait. While it types, the XKB events GTK selects are turned off (QuietXkbEvents).
// `target` is the top-level window typed into (0: none known): when it takes pings, each
// chunk of borrowed keycodes is kept until it has answered a ping sent behind the chunk's
// keys, so that it has read them all with the binding in force. Before each chunk the focus
// must still be with the target's client (FocusIsWithClientOf): once the user has clicked
// elsewhere, the run stops there and nothing more is typed.
// Into LibreOffice Writer, which handles some keys out of order (HandlesKeysOutOfOrder), the
// run taps a flush key (F21, on a borrowed keycode) before each character beyond U+FFFF and
// lets Writer catch up (CatchUp) after each key it runs as a command (WithCatchUps).
// The modifier locks that change levels (Caps Lock, Shift Lock, level 3 and 5; not Num
// Lock) are cleared for the run and locked again afterwards (ClearedLocks), so the script
// comes out in its own case under any of them.
// The keymap it reads and the keycodes it borrows are those of the XTEST keyboard alone; it
// writes only the keycodes it borrows, and gives back only those that still hold what it put
// there, so a layout switched meanwhile is the layout afterwards.
// After its first key event its own code allocates only to read the keymap before each chunk
// of borrowed keycodes. Every key it pressed is up again when it returns, every borrowed
// keycode has no symbol again and every cleared lock is locked again, also when a step fails,
// an exception leaves it or an X error comes; on a lost connection the keys and keycodes are
// given back through a fresh one; SIGTERM, SIGINT and SIGHUP end the program as they would
// have, once all is given back. False when the keymap cannot be read (nothing typed) or when
// the run stopped because the focus left the target (the chunks before that typed).
bool TypeX11Script(X11Session& session, Window target, const Text& script);
