#include "actions/send_key_script_win32.h"

#include "keys/key_delivery.h"
#include "keys/key_script.h"
#include "keys/virtual_keys.h"
#include "system/foreground_handover_win32.h"
#include "system/integrity_win32.h"

short LayoutKeyOfChar(HKL layout, char32_t ch) {
    if (ch > 0xFFFF) {
        return -1;
    }
    return VkKeyScanExW(static_cast<WCHAR>(ch), layout);
}

uint32_t CharOfKey(HKL layout, uint8_t keyCode) {
    return MapVirtualKeyExW(keyCode, MAPVK_VK_TO_CHAR, layout);
}

uint16_t ScanCodeOfKey(HKL layout, uint8_t keyCode) {
    return static_cast<uint16_t>(MapVirtualKeyExW(keyCode, MAPVK_VK_TO_VSC, layout));
}

KeyLayout KeyLayoutOf(HKL layout) {
    VirtualKeyLookups lookups;
    lookups.KeyScan = [layout](char32_t ch) { return LayoutKeyOfChar(layout, ch); };
    lookups.ScanCode = [layout](uint8_t keyCode) { return ScanCodeOfKey(layout, keyCode); };
    lookups.CharOfKey = [layout](uint8_t keyCode) { return CharOfKey(layout, keyCode); };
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

bool ShiftTurnsCapsLockOffFor(HKEY user) {
    HKEY layout = nullptr;
    if (RegOpenKeyExW(user, L"Keyboard Layout", 0, KEY_QUERY_VALUE, &layout) != ERROR_SUCCESS) {
        return false;
    }
    DWORD type = REG_NONE;
    DWORD attributes = 0;
    DWORD size = sizeof attributes;
    const LONG status = RegQueryValueExW(layout, L"Attributes", nullptr, &type,
                                         reinterpret_cast<BYTE*>(&attributes), &size);
    RegCloseKey(layout);
    return status == ERROR_SUCCESS && type == REG_DWORD && size == sizeof attributes &&
           (attributes & KLF_SHIFTLOCK) != 0;
}

HKL KeyboardLayoutOfWindow(HWND window, const KeySendingSystem& system) {
    const DWORD thread = GetWindowThreadProcessId(window, nullptr);
    DWORD layoutThread = thread;
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (thread != 0 && system.GuiThreadInfo(thread, info) && info.hwndFocus != nullptr) {
        const DWORD focusThread = GetWindowThreadProcessId(info.hwndFocus, nullptr);
        if (focusThread != 0) {
            layoutThread = focusThread;
        }
    }
    return system.LayoutOfThread(layoutThread);
}

UINT SendKeyEventBatch(const std::vector<KeyEvent>& events, const KeySendingSystem& system,
                       std::vector<INPUT>& records) {
    records.clear();
    for (const KeyEvent& event : events) {
        const KeyInputs inputs = InputsOfKeyEvent(event);
        records.insert(records.end(), inputs.Records, inputs.Records + inputs.Count);
    }
    if (records.empty()) {
        return 0;
    }
    return system.SendInputs(static_cast<UINT>(records.size()), records.data());
}

UINT SendKeyEventBatch(const std::vector<KeyEvent>& events) {
    std::vector<INPUT> records;
    return SendKeyEventBatch(events, SystemKeySending(), records);
}

KeySendingSystem SystemKeySending() {
    KeySendingSystem system;
    system.SendInputs = [](UINT count, INPUT* records) {
        return SendInput(count, records, sizeof(INPUT));
    };
    system.CapsLockOn = [] { return (GetKeyState(VK_CAPITAL) & 1) != 0; };
    system.ShiftTurnsCapsLockOff = [] { return ShiftTurnsCapsLockOffFor(HKEY_CURRENT_USER); };
    system.GuiThreadInfo = [](DWORD thread, GUITHREADINFO& info) {
        return GetGUIThreadInfo(thread, &info) != FALSE;
    };
    system.LayoutOfThread = [](DWORD thread) { return GetKeyboardLayout(thread); };
    system.ModifierWait.KeyIsDown = [](uint8_t keyCode) { return GetAsyncKeyState(keyCode) < 0; };
    system.ModifierWait.NowMs = [] { return static_cast<uint32_t>(GetTickCount()); };
    system.ModifierWait.SleepMs = [](uint32_t ms) { Sleep(ms); };
    return system;
}

// The user may still hold the modifiers of the shortcut that started the program: until they
// are up (or a second has passed) every key would arrive with them, "h" as Ctrl+H, so the wait
// comes before the first key. The script is translated once the target is in front, over the
// layout of the target's focus thread and with Caps Lock as the user left it; the user's way
// of turning Caps Lock off is read only when it is on, the one case where it matters. Its
// events go into the input stream in batches of at most kKeyBatchLimit events, one SendInput
// call each, so that a script of millions of characters needs no more memory than a short one;
// there is no pause and no wait for the target to handle them: they reach whichever window has
// the keyboard focus, which the handover has just made the target. Alt, Ctrl and Shift are
// released at the end whatever the script left down, so that no modifier stays stuck.
bool SendKeyScript(HWND window, const Text& script, const KeySendingSystem& system) {
    if (!IsWindow(window)) {
        return false;
    }
    if (TargetRefusesOurKeys(OwnIntegrityLevel(), IntegrityLevelOfWindow(window))) {
        return false;
    }

    const HandoverThreads threads = ForegroundHandover(GetForegroundWindow(), window);
    WaitForReleasedModifiers(system.ModifierWait);
    const KeyLayout layout = KeyLayoutOf(KeyboardLayoutOfWindow(window, system));
    KeyboardState keyboard;
    keyboard.CapsLockOn = system.CapsLockOn();
    keyboard.ShiftTurnsCapsLockOff = keyboard.CapsLockOn && system.ShiftTurnsCapsLockOff();
    std::vector<INPUT> records;
    records.reserve(3 * kKeyBatchLimit);
    TranslateKeyScriptInBatches(script, layout, keyboard, kKeyBatchLimit,
                                [&system, &records](const std::vector<KeyEvent>& batch) {
                                    SendKeyEventBatch(batch, system, records);
                                });
    EndHandover(threads);

    SendKeyEventBatch(FinalReleases(layout), system, records);
    return true;
}

bool SendKeyScript(HWND window, const Text& script) {
    return SendKeyScript(window, script, SystemKeySending());
}

void ReleaseModifierKeys() {
    const HKL layout = GetKeyboardLayout(0);
    INPUT records[sizeof kFinalReleaseKeys / sizeof kFinalReleaseKeys[0]];
    UINT count = 0;
    for (const NamedKey key : kFinalReleaseKeys) {
        KeyEvent release;
        release.KeyCode = VirtualKeyOfName(key);
        release.Direction = KeyDirection::Release;
        release.ScanCode = ScanCodeOfKey(layout, release.KeyCode);
        release.Extended = IsExtendedKey(release.KeyCode);
        records[count++] = InputsOfKeyEvent(release).Records[0];
    }
    SendInput(count, records, sizeof(INPUT));
}
