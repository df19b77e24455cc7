#include "actions/send_key_script_win32.h"

#include "actions/key_script.h"
#include "launcher/foreground_handover_win32.h"

short LayoutKeyOfChar(HKL layout, char32_t ch) {
    if (ch > 0xFFFF) {
        return -1;
    }
    return VkKeyScanExW(static_cast<WCHAR>(ch), layout);
}

uint16_t ScanCodeOfKey(HKL layout, uint8_t keyCode) {
    // Layouts list Print Screen twice, as the SysRq code 0x54 (what Alt+Print Screen sends)
    // and as E0 37, and the lookup answers the first; the key itself is E0 37.
    if (keyCode == VK_SNAPSHOT) {
        return 0x37;
    }
    return static_cast<uint16_t>(MapVirtualKeyExW(keyCode, MAPVK_VK_TO_VSC, layout));
}

KeyLayout KeyLayoutOf(HKL layout) {
    return {[layout](char32_t ch) { return LayoutKeyOfChar(layout, ch); },
            [layout](uint8_t keyCode) { return ScanCodeOfKey(layout, keyCode); }};
}

INPUT InputOfKeyEvent(const KeyEvent& event) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    DWORD flags = event.Direction == KeyDirection::Release ? KEYEVENTF_KEYUP : 0;
    if (event.Unicode != 0) {
        input.ki.wVk = 0;
        input.ki.wScan = static_cast<WORD>(event.Unicode);
        flags |= KEYEVENTF_UNICODE;
    } else {
        input.ki.wVk = event.KeyCode;
        input.ki.wScan = event.ScanCode;
        flags |= event.Extended ? KEYEVENTF_EXTENDEDKEY : 0;
    }
    input.ki.dwFlags = flags;
    return input;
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
    for (const KeyEvent& event : TranslateKeyScript(script, KeyLayoutOf(GetKeyboardLayout(0)))) {
        INPUT input = InputOfKeyEvent(event);
        SendInput(1, &input, sizeof input);
    }
    EndHandover(threads);

    keybd_event(VK_MENU, 0, KEYEVENTF_KEYUP, 0);
    keybd_event(VK_CONTROL, 0, KEYEVENTF_KEYUP, 0);
    keybd_event(VK_SHIFT, 0, KEYEVENTF_KEYUP, 0);
    return true;
}
