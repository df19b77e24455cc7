// Typing a keystroke script into a window through synthetic keyboard input.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "actions/key_script.h"
#include "text/text.h"

// The key that types `ch` on `layout`, in VkKeyScanExW's format; -1 when the layout has none,
// and for every code point beyond U+FFFF (no single key types one).
short LayoutKeyOfChar(HKL layout, char32_t ch);

// The scan code of virtual key `keyCode` on `layout` (MapVirtualKeyExW, MAPVK_VK_TO_VSC), 0 when
// the layout has no key for it; Print Screen's is 0x37 (sent with the E0 prefix).
uint16_t ScanCodeOfKey(HKL layout, uint8_t keyCode);

// The lookups the translation asks, over `layout`.
KeyLayout KeyLayoutOf(HKL layout);

// The SendInput records of one key event, one to three of them.
struct KeyInputs {
    INPUT Records[3];
    int Count;
};

// The SendInput records of one key event. A key event is one record with its virtual key, its
// scan code and KEYEVENTF_EXTENDEDKEY when it is extended. A character event goes as UTF-16
// units with KEYEVENTF_UNICODE, the unit as wScan and wVk 0: a character up to U+FFFF is one
// record; one beyond is its surrogate pair, each unit down then up, high first, so its press
// gives high down, high up, low down and its release low up. A release adds KEYEVENTF_KEYUP.
// Press of U+1F600 -> D83D down, D83D up, DE00 down; its release -> DE00 up
KeyInputs InputsOfKeyEvent(const KeyEvent& event);

// The keyboard layout of the thread that owns `window`, as `layoutOfThread` reports it for
// that thread's id (GetKeyboardLayout unless a test gives another): with per-window input
// languages each thread has its own. A window that is gone gives the answer for thread 0,
// the calling thread's own layout.
HKL KeyboardLayoutOfWindow(HWND window, HKL(WINAPI* layoutOfThread)(DWORD) = GetKeyboardLayout);

// Puts `events` into the system's input stream with one SendInput call, so that no other
// input (the user's own typing) comes between them; the number of records the system took
// (one per event, more for a character beyond U+FFFF).
// An empty list sends nothing and gives 0.
UINT SendKeyEventBatch(const std::vector<KeyEvent>& events);

// Types `script` into `window`, then releases Alt, Ctrl and Shift. False, with nothing typed,
// when the target is not a window, or when its process is known to run at a higher integrity
// level than this one (the system would drop every key without an error).
bool SendKeyScript(HWND window, const Text& script);
