// Typing a keystroke script into a window through synthetic keyboard input.
#pragma once

#include <windows.h>

#include "text/text.h"

// VkKeyScanExA over the calling thread's keyboard layout.
short LayoutKeyOfChar(int ch);

// Types `script` into `window` (or into the top-level window titled `title` when that is not
// empty), then releases Alt, Ctrl and Shift. False, with nothing done, when the target is not
// a window.
bool SendKeyScript(HWND window, const Text& title, const Text& script);
