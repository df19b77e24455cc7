// Typing a keystroke script into a window through synthetic keyboard input.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "keys/key_delivery.h"
#include "keys/key_script.h"
#include "text/text.h"

// The key that types `ch` on `layout`, in VkKeyScanExW's format; -1 when the layout has none,
// and for every code point beyond U+FFFF (no single key types one).
short LayoutKeyOfChar(HKL layout, char32_t ch);

// The scan code of virtual key `keyCode` on `layout` (MapVirtualKeyExW, MAPVK_VK_TO_VSC), 0 when
// the layout has no key for it. (KeyLayoutOf gives Print Screen 0x37 in place of its answer.)
uint16_t ScanCodeOfKey(HKL layout, uint8_t keyCode);

// MapVirtualKeyExW's MAPVK_VK_TO_CHAR answer for `keyCode` on `layout`: the character the key
// types unshifted, with the top bit set when it is a dead key; 0 when it types none.
uint32_t CharOfKey(HKL layout, uint8_t keyCode);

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

// Whether Shift, not a second Caps Lock press, turns Caps Lock off for the user whose registry
// hive is `user`: the KLF_SHIFTLOCK bit (0x00010000) of the DWORD value Attributes under its
// key Keyboard Layout, where Windows keeps the choice "press the Shift key to turn off Caps
// Lock". A missing key or value, or a value that is not a DWORD, means Caps Lock turns itself
// off, as Windows has it by default.
// Attributes 0x00010000 -> true; 0x00000000, none, the string "65536" -> false
bool ShiftTurnsCapsLockOffFor(HKEY user);

// The system calls that typing goes through, so that a test can put its own in their place.
struct KeySendingSystem {
    // SendInput: puts records into the input stream; the number it took.
    std::function<UINT(UINT count, INPUT* records)> SendInputs;
    // Whether Caps Lock is on for the target's input (GetKeyState's toggle bit).
    std::function<bool()> CapsLockOn;
    // Whether the user has Shift turn Caps Lock off (ShiftTurnsCapsLockOffFor the current user).
    std::function<bool()> ShiftTurnsCapsLockOff;
    // GetGUIThreadInfo of a thread: its focus window among others; false when it fails.
    std::function<bool(DWORD thread, GUITHREADINFO& info)> GuiThreadInfo;
    // GetKeyboardLayout: the layout of a thread (0: the calling thread).
    std::function<HKL(DWORD thread)> LayoutOfThread;
    // The wait for released modifiers: GetAsyncKeyState, GetTickCount and Sleep.
    ModifierWaitSystem ModifierWait;
};

// The real system calls.
KeySendingSystem SystemKeySending();

// The keyboard layout the target types with: the layout of the thread that owns the target's
// keyboard focus (GetGUIThreadInfo of the window's thread gives its focus window, whose
// thread may be another, as in packaged applications), else of the thread that owns
// `window`. A window that is gone gives the answer for thread 0, the calling thread's own.
HKL KeyboardLayoutOfWindow(HWND window, const KeySendingSystem& system);

// Puts `events` into the input stream with one SendInput call through `system`, so that no
// other input (the user's own typing) comes between them; the number of records the system
// took (one per event, more for a character beyond U+FFFF). `records` is scratch space that
// keeps its memory from one call to the next. An empty list sends nothing and gives 0.
UINT SendKeyEventBatch(const std::vector<KeyEvent>& events, const KeySendingSystem& system,
                       std::vector<INPUT>& records);
UINT SendKeyEventBatch(const std::vector<KeyEvent>& events);

// Types `script` into `window`, then releases Alt, Ctrl and Shift. False, with nothing typed,
// when the target is not a window, or when its process is known to run at a higher integrity
// level than this one (the system would drop every key without an error).
bool SendKeyScript(HWND window, const Text& script, const KeySendingSystem& system);
bool SendKeyScript(HWND window, const Text& script);

// The final releases of every script (kFinalReleaseKeys, with this thread's layout's scan
// codes) in one SendInput call from records on the stack, allocating nothing: for a run that a
// failed allocation ended in the middle of a script. A batch goes out whole or not at all and
// ends with a whole character or token, so the keys such a run can leave down are the ones
// its tokens hold, which these release.
void ReleaseModifierKeys();
