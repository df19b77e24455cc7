#include "actions/send_key_script_win32.h"

#include "actions/key_delivery.h"
#include "actions/key_script.h"
#include "actions/virtual_keys.h"
#include "launcher/foreground_handover_win32.h"
#include "system/integrity_win32.h"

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
    VirtualKeyLookups lookups;
    lookups.KeyScan = [layout](char32_t ch) { return LayoutKeyOfChar(layout, ch); };
    lookups.ScanCode = [layout](uint8_t keyCode) { return ScanCodeOfKey(layout, keyCode); };
    return VirtualKeyLayout(lookups);
}

namespace {

INPUT UnitInput(char16_t unit, DWORD upFlag) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = 0;
    input.ki.wScan = static_cast<WORD>(unit);
    input.ki.dwFlags = KEYEVENTF_UNICODE | upFlag;
    return input;
}

}  // namespace

KeyInputs InputsOfKeyEvent(const KeyEvent& event) {
    KeyInputs inputs{};
    const bool release = event.Direction == KeyDirection::Release;
    const DWORD upFlag = release ? KEYEVENTF_KEYUP : 0;
    if (event.Character == 0) {
        INPUT& input = inputs.Records[0];
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = event.KeyCode;
        input.ki.wScan = event.ScanCode;
        input.ki.dwFlags = upFlag | (event.Extended ? KEYEVENTF_EXTENDEDKEY : 0);
        inputs.Count = 1;
    } else if (event.Character <= 0xFFFF) {
        inputs.Records[0] = UnitInput(static_cast<char16_t>(event.Character), upFlag);
        inputs.Count = 1;
    } else {
        const char32_t offset = event.Character - 0x10000;
        const char16_t high = static_cast<char16_t>(0xD800 + (offset >> 10));
        const char16_t low = static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
        if (release) {
            inputs.Records[0] = UnitInput(low, KEYEVENTF_KEYUP);
            inputs.Count = 1;
        } else {
            inputs.Records[0] = UnitInput(high, 0);
            inputs.Records[1] = UnitInput(high, KEYEVENTF_KEYUP);
            inputs.Records[2] = UnitInput(low, 0);
            inputs.Count = 3;
        }
    }
    return inputs;
}

HKL KeyboardLayoutOfWindow(HWND window, HKL(WINAPI* layoutOfThread)(DWORD)) {
    return layoutOfThread(GetWindowThreadProcessId(window, nullptr));
}

UINT SendKeyEventBatch(const std::vector<KeyEvent>& events) {
    if (events.empty()) {
        return 0;
    }
    std::vector<INPUT> inputs;
    inputs.reserve(events.size());
    for (const KeyEvent& event : events) {
        const KeyInputs records = InputsOfKeyEvent(event);
        inputs.insert(inputs.end(), records.Records, records.Records + records.Count);
    }
    return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

namespace {

// The user's modifiers as the keyboard has them now, read every 10 ms for at most a second.
void WaitForTheUsersModifiers() {
    ModifierWaitSystem system;
    system.keyIsDown = [](uint8_t keyCode) { return GetAsyncKeyState(keyCode) < 0; };
    system.nowMs = [] { return static_cast<uint32_t>(GetTickCount()); };
    system.sleepMs = [](uint32_t ms) { Sleep(ms); };
    WaitForReleasedModifiers(system);
}

}  // namespace

// The user may still hold the modifiers of the shortcut that started the program: until they
// are up (or a second has passed) every key would arrive with them, "h" as Ctrl+H. The script
// is translated once the target is in front, over the layout of the target's thread. Its
// events go into the input stream as one batch, with no pause and no wait for the target to
// handle them: they reach whichever window has the keyboard focus, which the handover has
// just made the target. Alt, Ctrl and Shift are released at the end whatever the script left
// down, so that no modifier stays stuck for the user.
bool SendKeyScript(HWND window, const Text& script) {
    if (!IsWindow(window)) {
        return false;
    }
    if (TargetRefusesOurKeys(OwnIntegrityLevel(), IntegrityLevelOfWindow(window))) {
        return false;
    }

    const HandoverThreads threads = ForegroundHandover(GetForegroundWindow(), window);
    WaitForTheUsersModifiers();
    SendKeyEventBatch(TranslateKeyScript(script, KeyLayoutOf(KeyboardLayoutOfWindow(window))));
    EndHandover(threads);

    SendKeyEventBatch(FinalReleases(KeyLayoutOf(KeyboardLayoutOfWindow(window))));
    return true;
}
