// The keyboard XTest's key events come from: the X server's "Virtual core XTEST keyboard", a
// slave of the core keyboard with a keymap of its own. A program that types with XTest reads
// and borrows keycodes in that keymap, and in no other: a request for the core keyboard is
// applied by the server to every keyboard attached to it, the user's own per-keyboard layouts
// (setxkbmap -device, an xorg.conf XkbLayout for one keyboard) among them.
#pragma once

#include <X11/Xlib.h>

// The XInput device id of the XTEST keyboard attached to the core keyboard; XkbUseCoreKbd
// when the server has no XInput 2 or no such device (then the core keyboard is all there is).
int XTestKeyboardOf(Display* display);
