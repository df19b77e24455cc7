// Typing a keystroke script into a window through synthetic keyboard input.
#pragma once

#include <windows.h>

#include <cstdint>

#include "actions/key_script.h"
#include "text/text.h"

// The key that types `ch` on `layout`, in VkKeyScanExW's format; -1 when the layout has none,
// and for every code point beyond U+FFFF (no single key types one).
short LayoutKeyOfChar(HKL layout, char32_t ch);

// The scan code of virtual key `keyCode` on `layout` (MapVirtualKeyExW, MAPVK_VK_TO_VSC), 0 when
// the layout has no key for it; Print Screen's is 0x37 (sent with the E0 prefix).
uint16_t ScanCodeOfKey(HKL layout, uint8_t keyCode);

// The two lookups the translation asks, over `layout`.
KeyLayout KeyLayoutOf(HKL layout);

// The SendInput record of one key event: a Unicode event is KEYEVENTF_UNICODE with the unit as
// wScan and wVk 0; a key event has its virtual key, its scan code and KEYEVENTF_EXTENDEDKEY
// when it is extended; a release adds KEYEVENTF_KEYUP.
INPUT InputOfKeyEvent(const KeyEvent& event);

// Types `script` into `window` (or into the top-level window titled `title` when that is not
// empty), then releases Alt, Ctrl and Shift. False, with nothing done, when the target is not
// a window.
bool SendKeyScript(HWND window, const Text& title, const Text& script);
