#include "actions/send_key_script_win32.h"

#include "actions/key_script.h"
#include "launcher/foreground_handover_win32.h"

short LayoutKeyOfChar(int ch) {
    return VkKeyScanExA(static_cast<CHAR>(ch), GetKeyboardLayout(0));
}

// The events go into the system's input stream back to back, with no pause and no wait for
// the target to handle them: they reach whichever window has the keyboard focus, which the
// handover has just made the target. The script is translated only after the handover, so the
// layout asked is the one in force once the target is in front. Alt, Ctrl and Shift are
// released at the end whatever the script left down, so that no modifier stays stuck for the
// user.
bool SendKeyScript(HWND window, const Text& title, const Text& script) {
    HWND target = title.empty() ? window : FindWindowA(nullptr, title.c_str());
    if (!IsWindow(target)) {
        return false;
    }

    const HandoverThreads threads = ForegroundHandover(GetForegroundWindow(), target);
    for (const KeyEvent& event : TranslateKeyScript(script, LayoutKeyOfChar)) {
        const DWORD flags = event.Direction == KeyDirection::Release ? KEYEVENTF_KEYUP : 0;
        keybd_event(event.KeyCode, 0, flags, 0);
    }
    EndHandover(threads);

    keybd_event(VK_MENU, 0, KEYEVENTF_KEYUP, 0);
    keybd_event(VK_CONTROL, 0, KEYEVENTF_KEYUP, 0);
    keybd_event(VK_SHIFT, 0, KEYEVENTF_KEYUP, 0);
    return true;
}
