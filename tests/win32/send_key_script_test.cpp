// SendKeyScript against windows of the test's own: the keyboard messages they receive are
// recorded and compared with the exact traffic a script must produce.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "actions/send_key_script_win32.h"
#include "launcher/last_resort.h"
#include "sequence_match.h"
#include "support/win32_test_support.h"

namespace {

// Ends the traffic of one case: a key that no script sends, pressed and released after the
// call. Input arrives in order, so once its key-up is seen every earlier event has been too.
const BYTE kSentinelKey = VK_F24;

struct Recorded {
    HWND window;
    UINT message;
    WPARAM wParam;
};

std::vector<Recorded> Traffic;

const char* MessageName(UINT message) {
    switch (message) {
        case WM_KEYDOWN:
            return "KEYDOWN";
        case WM_KEYUP:
            return "KEYUP";
        case WM_SYSKEYDOWN:
            return "SYSKEYDOWN";
        case WM_SYSKEYUP:
            return "SYSKEYUP";
        case WM_CHAR:
            return "CHAR";
        case WM_SYSCHAR:
            return "SYSCHAR";
        case WM_SETFOCUS:
            return "SETFOCUS";
        default:
            return nullptr;
    }
}

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (MessageName(message) != nullptr) {
        const bool sentinel =
            (message == WM_KEYDOWN || message == WM_KEYUP) && wParam == kSentinelKey;
        if (!sentinel) {
            Traffic.push_back({window, message, wParam});
        }
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// One line per message, "KEYDOWN 11", "CHAR 41" or "SETFOCUS", prefixed with "front " for messages
// that reached the window in front instead of the target.
std::vector<std::string> Lines(HWND target) {
    std::vector<std::string> lines;
    for (const Recorded& r : Traffic) {
        const char* where = r.window == target ? "" : "front ";
        char line[64];
        if (r.message == WM_SETFOCUS) {
            // Its wParam is the window that lost the focus, not a key.
            std::snprintf(line, sizeof line, "%sSETFOCUS", where);
        } else {
            std::snprintf(line, sizeof line, "%s%s %02X", where, MessageName(r.message),
                          static_cast<unsigned>(r.wParam));
        }
        lines.push_back(line);
    }
    return lines;
}

const char kTargetTitle[] = "QP key target";

class SendKeyScriptTest : public testing::Test {
  protected:
    void SetUp() override {
        RegisterTestClass("QpKeyRecorder", RecordingProc);
        front_ = Open("QP front window", 20);
        target_ = Open(kTargetTitle, 320);
        ASSERT_NE(front_, nullptr);
        ASSERT_NE(target_, nullptr);
        SetForegroundWindow(front_);
        SetFocus(front_);
        ASSERT_TRUE(PumpUntil([this] { return GetForegroundWindow() == front_; }));
        Drain();
    }

    void TearDown() override {
        if (IsWindow(target_)) {
            DestroyWindow(target_);
        }
        DestroyWindow(front_);
        // A test may have pressed Ctrl or Shift on the shared display; no later test may find
        // either down.
        keybd_event(VK_CONTROL, 0, KEYEVENTF_KEYUP, 0);
        keybd_event(VK_SHIFT, 0, KEYEVENTF_KEYUP, 0);
        // No window of ours is left to take a sentinel key.
        DropQueued();
    }

    static HWND Open(const char* title, int x) {
        HWND window = CreateTestWindow("QpKeyRecorder", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, x,
                                       20, 280, 200);
        UpdateWindow(window);
        return window;
    }

    // Handles the messages already queued for this thread, then forgets them.
    static void DropQueued() {
        PumpMessages();
        Traffic.clear();
    }

    // Handles every message already waiting and every key sent so far, then forgets them.
    static void Drain() {
        SendSentinelAndPump();
        Traffic.clear();
    }

    static void SendSentinelAndPump() {
        bool seen = false;
        keybd_event(kSentinelKey, 0, 0, 0);
        keybd_event(kSentinelKey, 0, KEYEVENTF_KEYUP, 0);
        const DWORD start = GetTickCount();
        while (!seen && GetTickCount() - start < 5000) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_KEYUP && msg.wParam == kSentinelKey) {
                    seen = true;
                }
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            Sleep(1);
        }
        ASSERT_TRUE(seen) << "the sentinel key never arrived";
    }

    // The messages the script's key traffic produced in our windows.
    std::vector<std::string> Deliver(HWND window, const Text& script, bool* result) {
        *result = SendKeyScript(window, script);
        SendSentinelAndPump();
        return Lines(target_);
    }

    HWND front_ = nullptr;
    HWND target_ = nullptr;
};

// Alt, Ctrl and Shift are released after every script, in that order, whether down or not.
const std::vector<std::string> kFinalReleases = {"KEYUP 12", "KEYUP 11", "KEYUP 10"};

std::vector<std::string> Join(std::vector<std::string> head, const std::vector<std::string>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

TEST_F(SendKeyScriptTest, TypesScriptsIntoTheTargetWithExactKeyTraffic) {
    struct Case {
        const char* script;
        std::vector<std::string> keys;
    } const cases[] = {
        {"{Ctrl}{A}", {"KEYDOWN 11", "KEYDOWN 41", "CHAR 01", "KEYUP 41"}},
        {"Q", {"KEYDOWN 10", "KEYDOWN 51", "CHAR 51", "KEYUP 51", "KEYUP 10"}},
        {"{Shift}abc{SHIFTUP}d",
         {"KEYDOWN 10", "KEYDOWN 41", "CHAR 41", "KEYUP 41", "KEYDOWN 42", "CHAR 42", "KEYUP 42",
          "KEYDOWN 43", "CHAR 43", "KEYUP 43", "KEYUP 10", "KEYDOWN 44", "CHAR 64", "KEYUP 44"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("script: ") + c.script);
        SetForegroundWindow(front_);
        ASSERT_TRUE(PumpUntil([this] { return GetForegroundWindow() == front_; }));
        Drain();

        bool result = false;
        const auto traffic = Deliver(target_, c.script, &result);
        EXPECT_TRUE(result);
        // The hand-over gives the target the focus before the first key.
        EXPECT_TRUE(
            SequenceMatches(traffic, Join(Join({"SETFOCUS"}, c.keys), kFinalReleases), "message"));
        EXPECT_EQ(GetForegroundWindow(), target_);
    }
}

TEST_F(SendKeyScriptTest, SendsNothingAndKeepsTheForegroundWhenTheTargetIsNoWindow) {
    HWND closed = CreateTestWindow("QpKeyRecorder", "QP closed", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50);
    DestroyWindow(closed);
    struct Case {
        const char* what;
        HWND window;
    } const cases[] = {
        {"closed window", closed},
        {"null window", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Drain();
        bool result = true;
        const auto traffic = Deliver(c.window, "ab{ENTER}", &result);
        EXPECT_FALSE(result);
        EXPECT_TRUE(SequenceMatches(traffic, {}, "message"));
        EXPECT_EQ(GetForegroundWindow(), front_);
    }
}

// A window in front that belongs to another thread, which answers kAskFocus with the focus
// window its own thread sees: while the threads' input is attached that is ours, after the
// attachment has ended it is none.
const UINT kAskFocus = WM_APP + 1;

LRESULT CALLBACK OtherThreadProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kAskFocus) {
        return reinterpret_cast<LRESULT>(GetFocus());
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(SendKeyScriptTest, TakesTheForegroundFromAnotherThreadAndEndsTheAttachment) {
    FrontWindow otherWindow("QpOtherThread", OtherThreadProc, "QP other thread", 620, 20, 280, 200);
    HWND other = otherWindow.window();
    ASSERT_NE(other, nullptr);
    SetForegroundWindow(other);
    ASSERT_TRUE(PumpUntil([other] { return GetForegroundWindow() == other; }));
    // Keys would now go to the other thread: the focus change is all there is to forget.
    DropQueued();

    bool result = false;
    const auto traffic = Deliver(target_, "ab", &result);
    EXPECT_TRUE(result);
    EXPECT_TRUE(SequenceMatches(
        traffic,
        Join({"SETFOCUS", "KEYDOWN 41", "CHAR 61", "KEYUP 41", "KEYDOWN 42", "CHAR 62", "KEYUP 42"},
             kFinalReleases),
        "message"));
    EXPECT_EQ(GetForegroundWindow(), target_);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(other, kAskFocus, 0, 0)), nullptr)
        << "the other thread still shares our input state";
}

// A Ctrl still down when an entry is picked is waited for; one never let go holds typing back
// for a second, after which the keys go all the same (and arrive as Ctrl+A). Wine resets the
// key state when the focus moves, so the target is in front and focused beforehand here, and a
// release while the script waits cannot be staged: that path is a host test of
// WaitForReleasedModifiers.
TEST_F(SendKeyScriptTest, ACtrlHeldThroughoutHoldsTypingBackForOneSecond) {
    SetForegroundWindow(target_);
    SetFocus(target_);
    ASSERT_TRUE(PumpUntil([this] { return GetForegroundWindow() == target_; }));
    Drain();
    keybd_event(VK_CONTROL, 0, 0, 0);
    ASSERT_TRUE(PumpUntil([] { return GetAsyncKeyState(VK_CONTROL) < 0; }));

    const auto start = std::chrono::steady_clock::now();
    bool result = false;
    const auto traffic = Deliver(target_, "a", &result);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(result);
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 1000);
    EXPECT_TRUE(SequenceMatches(
        traffic, Join({"KEYDOWN 11", "KEYDOWN 41", "CHAR 01", "KEYUP 41"}, kFinalReleases),
        "message"));
    EXPECT_GE(GetAsyncKeyState(VK_CONTROL), 0) << "the final releases leave Ctrl down";
}

// --- the target's layout and the one batch ----------------------------------------------------

// GetKeyboardLayout's stand-in: notes the threads it is asked about and answers with a handle
// made from the thread id.
std::vector<DWORD> LayoutAskedFor;

HKL FakeLayoutFor(DWORD threadId) {
    return reinterpret_cast<HKL>(static_cast<UINT_PTR>(0x04070000u | (threadId & 0xFFFFu)));
}

HKL FakeLayoutOfThread(DWORD threadId) {
    LayoutAskedFor.push_back(threadId);
    return FakeLayoutFor(threadId);
}

TEST_F(SendKeyScriptTest, LooksCharactersUpInTheLayoutOfTheTargetWindowsThread) {
    // Wine has one layout for every thread (LoadKeyboardLayout of German gives back the US
    // one), so a stand-in for GetKeyboardLayout shows which thread's layout is taken.
    FrontWindow otherWindow("QpOtherLayout", DefWindowProcA, "QP other layout", 620, 20, 280, 200);
    ASSERT_NE(otherWindow.window(), nullptr);
    HWND closed = CreateTestWindow("QpKeyRecorder", "QP closed", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50);
    DestroyWindow(closed);
    struct Case {
        const char* what;
        HWND window;
        DWORD thread;
    } const cases[] = {
        {"a window of another thread", otherWindow.window(), otherWindow.threadId()},
        {"a window of this thread", target_, GetCurrentThreadId()},
        {"a window that is gone: the calling thread's layout", closed, 0},
    };
    KeySendingSystem system = SystemKeySending();
    system.LayoutOfThread = FakeLayoutOfThread;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LayoutAskedFor.clear();
        EXPECT_EQ(KeyboardLayoutOfWindow(c.window, system), FakeLayoutFor(c.thread));
        EXPECT_TRUE(SequenceMatches(LayoutAskedFor, {c.thread}, "thread asked"));
    }
    EXPECT_EQ(KeyboardLayoutOfWindow(target_, SystemKeySending()), GetKeyboardLayout(0));
}

// The focus of the target's thread may be a window of another thread (a packaged
// application's content, an input thread of its own): its thread's layout is the one typed
// with. Wine does not make such windows, so a stand-in for GetGUIThreadInfo names the focus.
TEST_F(SendKeyScriptTest, TakesTheLayoutOfTheThreadThatHasTheTargetsFocus) {
    FrontWindow otherWindow("QpFocusThread", DefWindowProcA, "QP focus thread", 620, 20, 280, 200);
    ASSERT_NE(otherWindow.window(), nullptr);
    HWND focus = otherWindow.window();
    struct Case {
        const char* what;
        bool answers;
        HWND focus;
        DWORD thread;
    } const cases[] = {
        {"focus in another thread", true, focus, otherWindow.threadId()},
        {"focus in the target's thread", true, target_, GetCurrentThreadId()},
        {"no focus window: the target's thread", true, nullptr, GetCurrentThreadId()},
        {"no answer: the target's thread", false, focus, GetCurrentThreadId()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeySendingSystem system = SystemKeySending();
        system.LayoutOfThread = FakeLayoutOfThread;
        std::vector<DWORD> asked;
        system.GuiThreadInfo = [&c, &asked](DWORD thread, GUITHREADINFO& info) {
            asked.push_back(thread);
            info.hwndFocus = c.focus;
            return c.answers;
        };
        LayoutAskedFor.clear();
        EXPECT_EQ(KeyboardLayoutOfWindow(target_, system), FakeLayoutFor(c.thread));
        EXPECT_TRUE(SequenceMatches(asked, {GetCurrentThreadId()}, "thread asked"));
        EXPECT_TRUE(SequenceMatches(LayoutAskedFor, {c.thread}, "thread asked"));
    }
}

// The wait for released modifiers comes before the first key event: a stand-in for the key
// state holds Ctrl down for three readings and notes them, a stand-in for SendInput notes the
// batches (and sends nothing).
TEST_F(SendKeyScriptTest, WaitsForTheModifiersBeforeTheFirstKeyEvent) {
    std::vector<std::string> order;
    int readings = 0;
    uint32_t now = 0;
    KeySendingSystem system = SystemKeySending();
    system.ModifierWait.KeyIsDown = [&](uint8_t keyCode) {
        if (keyCode != VK_CONTROL) {
            return false;
        }
        order.push_back("read Ctrl");
        return ++readings <= 3;
    };
    system.ModifierWait.NowMs = [&now] { return now; };
    system.ModifierWait.SleepMs = [&](uint32_t ms) {
        order.push_back("sleep");
        now += ms;
    };
    system.SendInputs = [&order](UINT count, INPUT*) {
        order.push_back("send " + std::to_string(count));
        return count;
    };
    EXPECT_TRUE(SendKeyScript(target_, "ab", system));
    EXPECT_TRUE(SequenceMatches(order,
                                {"read Ctrl", "sleep", "read Ctrl", "sleep", "read Ctrl", "sleep",
                                 "read Ctrl", "send 4", "send 3"},
                                "step"));
}

// With Caps Lock on, the script's batch begins and ends with a Caps Lock press and release.
// The stand-in says Caps Lock is on while the display's is off, so between the two toggles
// Caps Lock is really on: Shift+H arrives as "h", and Caps Lock is off again afterwards.
TEST_F(SendKeyScriptTest, WithCapsLockOnTheBatchTogglesItBeforeAndAfter) {
    ASSERT_EQ(GetKeyState(VK_CAPITAL) & 1, 0);
    SetForegroundWindow(target_);
    SetFocus(target_);
    ASSERT_TRUE(PumpUntil([this] { return GetForegroundWindow() == target_; }));
    Drain();
    KeySendingSystem system = SystemKeySending();
    system.CapsLockOn = [] { return true; };
    system.ShiftTurnsCapsLockOff = [] { return false; };
    EXPECT_TRUE(SendKeyScript(target_, "Hi", system));
    SendSentinelAndPump();
    EXPECT_TRUE(SequenceMatches(
        Lines(target_),
        Join({"KEYDOWN 14", "KEYUP 14", "KEYDOWN 10", "KEYDOWN 48", "CHAR 68", "KEYUP 48",
              "KEYUP 10", "KEYDOWN 49", "CHAR 49", "KEYUP 49", "KEYDOWN 14", "KEYUP 14"},
             kFinalReleases),
        "message"));
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 0);
}

// Where Shift turns Caps Lock off, the batch opens with a Shift press and release and still
// closes with Caps Lock; with Caps Lock off there is no frame whatever the setting. Wine
// follows neither setting's rule for Shift (a Shift press never turns its Caps Lock off, and a
// Caps Lock press always toggles it), so the stand-ins say Caps Lock is on while the display's
// is off: the letters arrive in the script's case as on Windows, and the closing Caps Lock
// press leaves Caps Lock on, as Windows does under this setting. The test turns it off again.
TEST_F(SendKeyScriptTest, WhereShiftTurnsCapsLockOffTheBatchOpensWithShift) {
    struct Case {
        const char* what;
        bool capsLockOn;
        std::vector<std::string> keys;
        bool capsLockAfterwards;
    } const cases[] = {
        {"Caps Lock on",
         true,
         {"KEYDOWN 10", "KEYUP 10", "KEYDOWN 10", "KEYDOWN 48", "CHAR 48", "KEYUP 48", "KEYUP 10",
          "KEYDOWN 49", "CHAR 69", "KEYUP 49", "KEYDOWN 14", "KEYUP 14"},
         true},
        {"Caps Lock off: no frame",
         false,
         {"KEYDOWN 10", "KEYDOWN 48", "CHAR 48", "KEYUP 48", "KEYUP 10", "KEYDOWN 49", "CHAR 69",
          "KEYUP 49"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(GetKeyState(VK_CAPITAL) & 1, 0);
        SetForegroundWindow(target_);
        SetFocus(target_);
        ASSERT_TRUE(PumpUntil([this] { return GetForegroundWindow() == target_; }));
        Drain();
        KeySendingSystem system = SystemKeySending();
        system.CapsLockOn = [&c] { return c.capsLockOn; };
        system.ShiftTurnsCapsLockOff = [] { return true; };
        EXPECT_TRUE(SendKeyScript(target_, "Hi", system));
        SendSentinelAndPump();
        const std::vector<std::string> traffic = Lines(target_);
        const bool capsLockAfterwards = (GetKeyState(VK_CAPITAL) & 1) != 0;
        if (capsLockAfterwards) {
            keybd_event(VK_CAPITAL, 0, 0, 0);
            keybd_event(VK_CAPITAL, 0, KEYEVENTF_KEYUP, 0);
            SendSentinelAndPump();
        }
        EXPECT_TRUE(SequenceMatches(traffic, Join(c.keys, kFinalReleases), "message"));
        EXPECT_EQ(capsLockAfterwards, c.capsLockAfterwards);
        EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 0) << "the test could not turn Caps Lock off again";
    }
}

// The setting is read from the registry: a scratch key of this process stands for the user's
// hive, with or without its Keyboard Layout key and Attributes value.
class ScratchHive {
  public:
    ScratchHive() {
        path_ = L"Software\\Quickpick tests\\shift lock " + std::to_wstring(GetCurrentProcessId());
        RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
        RegCreateKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &key_, nullptr);
    }
    ~ScratchHive() {
        if (key_ != nullptr) {
            RegCloseKey(key_);
        }
        RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
        RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Quickpick tests");  // when left empty
    }
    HKEY key() const { return key_; }

    // Gives the hive a Keyboard Layout key, with an Attributes value of `type` holding `data`
    // unless `data` is empty.
    bool SetAttributes(DWORD type, const std::vector<BYTE>& data) {
        HKEY layout = nullptr;
        if (RegCreateKeyExW(key_, L"Keyboard Layout", 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                            &layout, nullptr) != ERROR_SUCCESS) {
            return false;
        }
        LONG status = ERROR_SUCCESS;
        if (!data.empty()) {
            status = RegSetValueExW(layout, L"Attributes", 0, type, data.data(),
                                    static_cast<DWORD>(data.size()));
        }
        RegCloseKey(layout);
        return status == ERROR_SUCCESS;
    }

  private:
    std::wstring path_;
    HKEY key_ = nullptr;
};

std::vector<BYTE> LittleEndian(uint64_t value, size_t size) {
    std::vector<BYTE> bytes;
    for (size_t i = 0; i < size; ++i) {
        bytes.push_back(static_cast<BYTE>(value >> (8 * i)));
    }
    return bytes;
}

TEST(ShiftTurnsCapsLockOffFor, ReadsTheShiftLockBitOfTheKeyboardLayoutAttributes) {
    const std::vector<BYTE> digits = {'6', 0, '5', 0, '5', 0, '3', 0, '6', 0, 0, 0};
    struct Case {
        const char* what;
        bool layoutKey;
        DWORD type;
        std::vector<BYTE> data;  // empty: no Attributes value
        bool expected;
    } const cases[] = {
        {"no Keyboard Layout key", false, REG_NONE, {}, false},
        {"no Attributes value", true, REG_NONE, {}, false},
        {"the shift lock bit", true, REG_DWORD, LittleEndian(0x00010000, 4), true},
        {"the shift lock bit among others", true, REG_DWORD, LittleEndian(0x40010001, 4), true},
        {"Attributes 0", true, REG_DWORD, LittleEndian(0, 4), false},
        {"other bits only", true, REG_DWORD, LittleEndian(0xFFFEFFFF, 4), false},
        {"a DWORD value too short", true, REG_DWORD, {0x00, 0x00, 0x01}, false},
        {"a string of the number", true, REG_SZ, digits, false},
        {"the bit in a binary value", true, REG_BINARY, LittleEndian(0x00010000, 4), false},
        {"the bit in a QWORD", true, REG_QWORD, LittleEndian(0x00010000, 8), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchHive hive;
        ASSERT_NE(hive.key(), nullptr);
        if (c.layoutKey) {
            ASSERT_TRUE(hive.SetAttributes(c.type, c.data));
        }
        EXPECT_EQ(ShiftTurnsCapsLockOffFor(hive.key()), c.expected);
    }
}

// The typer asks the current user's hive: with HKEY_CURRENT_USER pointed at a scratch key for
// this process, the system read follows what the scratch key holds.
TEST(ShiftTurnsCapsLockOffFor, TheTypersReadAsksTheCurrentUser) {
    ScratchHive hive;
    ASSERT_NE(hive.key(), nullptr);
    ASSERT_EQ(RegOverridePredefKey(HKEY_CURRENT_USER, hive.key()), ERROR_SUCCESS);
    const KeySendingSystem system = SystemKeySending();
    const bool withoutValue = system.ShiftTurnsCapsLockOff();
    const bool stored = hive.SetAttributes(REG_DWORD, LittleEndian(0x00010000, 4));
    const bool withShiftLock = system.ShiftTurnsCapsLockOff();
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    ASSERT_TRUE(stored);
    EXPECT_FALSE(withoutValue);
    EXPECT_TRUE(withShiftLock);
}

// A script of 15 MiB goes out in bounded batches, in order, and the call returns.
TEST_F(SendKeyScriptTest, AVeryLongScriptGoesOutInBoundedBatchesInOrder) {
    const Text piece = "the quick brown fox jumps over the lazy dog 0123456789 ";
    Text script;
    script.reserve(15u << 20);
    while (script.size() + piece.size() <= (15u << 20)) {
        script += piece;
    }
    size_t calls = 0;
    size_t largest = 0;
    Text typed;
    typed.reserve(script.size());
    KeySendingSystem system = SystemKeySending();
    system.SendInputs = [&](UINT count, INPUT* records) {
        ++calls;
        largest = count > largest ? count : largest;
        for (UINT i = 0; i < count; ++i) {
            const KEYBDINPUT& key = records[i].ki;
            if ((key.dwFlags & KEYEVENTF_KEYUP) == 0 && key.wVk != VK_SHIFT) {
                const bool letter = key.wVk >= 'A' && key.wVk <= 'Z';
                typed += static_cast<char>(letter ? key.wVk - 'A' + 'a' : key.wVk);
            }
        }
        return count;
    };
    EXPECT_TRUE(SendKeyScript(target_, script, system));
    EXPECT_LE(largest, 3 * (kKeyBatchLimit + 16));
    EXPECT_GT(calls, script.size() * 2 / (3 * (kKeyBatchLimit + 16)));
    EXPECT_TRUE(typed == script) << "the keys arrived out of order or some were lost";
}

// The guard of both entry points over a script that a failing allocation ends in the middle:
// the first batch goes out (Shift and Ctrl held by tokens, then letters), and the second one
// asks for more memory than a 32-bit process can have, as a growing buffer would.
HWND GuardedTarget = nullptr;
int GuardedBatches = 0;
bool CtrlDownAtTheFailure = false;

UINT SendThenRunOutOfMemory(UINT count, INPUT* records) {
    if (++GuardedBatches == 2) {
        CtrlDownAtTheFailure = PumpUntil([] { return GetAsyncKeyState(VK_CONTROL) < 0; });
        volatile size_t moreThanTheAddressSpace = static_cast<size_t>(-1) - 4096;
        ::operator delete(::operator new(moreThanTheAddressSpace));
    }
    return SendInput(count, records, sizeof(INPUT));
}

void TypeUntilMemoryRunsOut() {
    KeySendingSystem system = SystemKeySending();
    system.SendInputs = SendThenRunOutOfMemory;
    SendKeyScript(GuardedTarget, "{Shift}{Ctrl}" + Text(kKeyBatchLimit, 'x'), system);
}

TEST_F(SendKeyScriptTest, AnAllocationFailingInTheMiddleOfAScriptEndsTheRunWithNoModifierDown) {
    GuardedTarget = target_;
    GuardedBatches = 0;
    CtrlDownAtTheFailure = false;
    EXPECT_FALSE(RunUnlessAllocationFails(TypeUntilMemoryRunsOut, ReleaseModifierKeys));
    EXPECT_EQ(GuardedBatches, 2);
    EXPECT_TRUE(CtrlDownAtTheFailure) << "the first batch did not hold Ctrl down";
    SendSentinelAndPump();
    EXPECT_GE(GetAsyncKeyState(VK_CONTROL), 0) << "Ctrl stays down";
    EXPECT_GE(GetAsyncKeyState(VK_SHIFT), 0) << "Shift stays down";
    const std::vector<std::string> traffic = Lines(target_);
    ASSERT_GE(traffic.size(), kFinalReleases.size());
    const std::vector<std::string> tail(traffic.end() - 3, traffic.end());
    EXPECT_TRUE(SequenceMatches(tail, kFinalReleases, "message"));
    EXPECT_EQ(std::count(traffic.begin(), traffic.end(), "KEYUP 11"), 1)
        << "the script's own final releases went out: it was not ended where it failed";
}

TEST_F(SendKeyScriptTest, SendsTheEventsOfAScriptAsOneBatchInTheirOrder) {
    SetForegroundWindow(target_);
    SetFocus(target_);
    ASSERT_TRUE(PumpUntil([this] { return GetForegroundWindow() == target_; }));
    Drain();
    const KeyLayout layout = KeyLayoutOf(GetKeyboardLayout(0));

    struct Case {
        const char* what;
        Text script;
        size_t events;
        std::vector<std::string> keys;
    } const cases[] = {
        {"a short script",
         "Ab{ENTER}",
         8,
         {"KEYDOWN 10", "KEYDOWN 41", "CHAR 41", "KEYUP 41", "KEYUP 10", "KEYDOWN 42", "CHAR 62",
          "KEYUP 42", "KEYDOWN 0D", "CHAR 0D", "KEYUP 0D"}},
        {"nothing to send", "", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<KeyEvent> events = TranslateKeyScript(c.script, layout);
        ASSERT_EQ(events.size(), c.events);
        EXPECT_EQ(SendKeyEventBatch(events), c.events);
        SendSentinelAndPump();
        EXPECT_TRUE(SequenceMatches(Lines(target_), c.keys, "message"));
        Traffic.clear();
    }

    // 6,000 events in one call: every character arrives, in order.
    Text script;
    for (int i = 0; i < 1000; ++i) {
        script += "xyz";
    }
    const std::vector<KeyEvent> events = TranslateKeyScript(script, layout);
    EXPECT_EQ(SendKeyEventBatch(events), events.size());
    SendSentinelAndPump();
    std::string typed;
    for (const Recorded& r : Traffic) {
        if (r.message == WM_CHAR) {
            typed += static_cast<char>(r.wParam);
        }
    }
    EXPECT_EQ(typed, script);
}

TEST(LayoutKeyOfChar, AsksTheGivenKeyboardLayoutForTheCodePoint) {
    // The test display has a US keyboard, which has no key for e acute, the em dash or Zhe.
    const HKL layout = GetKeyboardLayout(0);
    struct Case {
        const char* what;
        char32_t ch;
        short expected;
    } const cases[] = {
        {"a", 'a', 0x41},
        {"A", 'A', 0x141},
        {"1", '1', 0x31},
        {"!", '!', 0x131},
        {"space", ' ', 0x20},
        {"}", '}', 0x1DD},
        {"e acute", 0xE9, -1},
        {"em dash", 0x2014, -1},
        {"Zhe", 0x416, -1},
        {"emoji", 0x1F600, -1},
        {"beyond a unit", 0x10041, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LayoutKeyOfChar(layout, c.ch), c.expected);
    }
}

// The test display's US keyboard has no dead key: every key's character comes without the top
// bit (the pure tables show what a dead key does).
TEST(CharOfKey, GivesTheCharacterOfEachKeyWithoutTheDeadKeyBitOnAUsKeyboard) {
    const HKL layout = GetKeyboardLayout(0);
    struct Case {
        const char* what;
        uint8_t keyCode;
        uint32_t expected;
    } const cases[] = {
        {"A", 'A', 'A'},
        {"1", '1', '1'},
        {"grave accent key", VK_OEM_3, '`'},
        {"apostrophe key", VK_OEM_7, '\''},
        {"F1 types nothing", VK_F1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CharOfKey(layout, c.keyCode), c.expected);
    }
}

TEST(ScanCodeOfKey, GivesTheScanCodesOfTheLayoutsKeys) {
    const HKL layout = GetKeyboardLayout(0);
    struct Case {
        const char* what;
        uint8_t keyCode;
        uint16_t expected;
    } const cases[] = {
        {"A", 'A', 0x1E},
        {"Z", 'Z', 0x2C},
        {"1", '1', 0x02},
        {"Enter", VK_RETURN, 0x1C},
        {"Shift", VK_SHIFT, 0x2A},
        {"Ctrl", VK_CONTROL, 0x1D},
        {"Alt", VK_MENU, 0x38},
        {"Left", VK_LEFT, 0x4B},
        {"Home", VK_HOME, 0x47},
        {"Delete", VK_DELETE, 0x53},
        {"F1", VK_F1, 0x3B},
        {"Print Screen, not the SysRq code 0x54", VK_SNAPSHOT, 0x37},
        {"right Alt", VK_RMENU, 0x38},
        {"Caps Lock", VK_CAPITAL, 0x3A},
    };
    const KeyLayout keys = KeyLayoutOf(layout);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(keys.ScanOfCode(c.keyCode).ScanCode, c.expected);
        if (c.keyCode != VK_SNAPSHOT) {
            EXPECT_EQ(ScanCodeOfKey(layout, c.keyCode), c.expected);
        }
    }
}

TEST(InputsOfKeyEvent, MakesTheSendInputRecordsOfEachKindOfEvent) {
    struct Record {
        WORD vk;
        WORD scan;
        DWORD flags;
    };
    const DWORD unicode = KEYEVENTF_UNICODE;
    const DWORD up = KEYEVENTF_KEYUP;
    struct Case {
        const char* what;
        KeyEvent event;
        std::vector<Record> records;
    } const cases[] = {
        {"key down", {0x41, KeyDirection::Press, 0, 0x1E, false}, {{0x41, 0x1E, 0}}},
        {"key up", {0x41, KeyDirection::Release, 0, 0x1E, false}, {{0x41, 0x1E, up}}},
        {"extended down",
         {VK_LEFT, KeyDirection::Press, 0, 0x4B, true},
         {{VK_LEFT, 0x4B, KEYEVENTF_EXTENDEDKEY}}},
        {"extended up",
         {VK_LEFT, KeyDirection::Release, 0, 0x4B, true},
         {{VK_LEFT, 0x4B, KEYEVENTF_EXTENDEDKEY | up}}},
        {"character down", {0, KeyDirection::Press, 0x2014, 0, false}, {{0, 0x2014, unicode}}},
        {"character up", {0, KeyDirection::Release, 0x2014, 0, false}, {{0, 0x2014, unicode | up}}},
        {"a character beyond U+FFFF goes down as its high unit down and up, then its low unit down",
         {0, KeyDirection::Press, 0x1F600, 0, false},
         {{0, 0xD83D, unicode}, {0, 0xD83D, unicode | up}, {0, 0xDE00, unicode}}},
        {"and comes up as its low unit up",
         {0, KeyDirection::Release, 0x1F600, 0, false},
         {{0, 0xDE00, unicode | up}}},
        {"U+FFFF is one unit", {0, KeyDirection::Press, 0xFFFF, 0, false}, {{0, 0xFFFF, unicode}}},
        {"U+10000 is a pair",
         {0, KeyDirection::Press, 0x10000, 0, false},
         {{0, 0xD800, unicode}, {0, 0xD800, unicode | up}, {0, 0xDC00, unicode}}},
        {"the last code point",
         {0, KeyDirection::Press, 0x10FFFF, 0, false},
         {{0, 0xDBFF, unicode}, {0, 0xDBFF, unicode | up}, {0, 0xDFFF, unicode}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const KeyInputs inputs = InputsOfKeyEvent(c.event);
        ASSERT_EQ(static_cast<size_t>(inputs.Count), c.records.size());
        for (size_t i = 0; i < c.records.size(); ++i) {
            SCOPED_TRACE(i);
            const INPUT& input = inputs.Records[i];
            EXPECT_EQ(input.type, static_cast<DWORD>(INPUT_KEYBOARD));
            EXPECT_EQ(input.ki.wVk, c.records[i].vk);
            EXPECT_EQ(input.ki.wScan, c.records[i].scan);
            EXPECT_EQ(input.ki.dwFlags, c.records[i].flags);
            EXPECT_EQ(input.ki.time, 0u);
            EXPECT_EQ(input.ki.dwExtraInfo, 0u);
        }
    }
}

// A Unicode window of the test's own that records every keyboard message with its lParam, so
// that characters outside the ANSI code page and the scan code bits can be compared.
struct RecordedW {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

std::vector<RecordedW> TrafficW;

LRESULT CALLBACK RecordingProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const bool key = message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN ||
                     message == WM_SYSKEYUP;
    if ((key && wParam != kSentinelKey) || message == WM_CHAR || message == WM_SYSCHAR) {
        TrafficW.push_back({message, wParam, lParam});
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// One line per message: "KEYDOWN 41/1E" (virtual key, then lParam bits 16-23, the scan code),
// "KEYDOWN 25/4Bx" when bit 24, the extended bit, is set too; "KEYDOWN PACKET" for Unicode
// input; "CHAR 00E9" (the UTF-16 unit).
std::vector<std::string> LinesWithScanCodes() {
    std::vector<std::string> lines;
    for (const RecordedW& r : TrafficW) {
        char line[64];
        const unsigned scan = static_cast<unsigned>((r.lParam >> 16) & 0xFF);
        const bool extended = ((r.lParam >> 24) & 1) != 0;
        if (r.message == WM_CHAR || r.message == WM_SYSCHAR) {
            std::snprintf(line, sizeof line, "%s %04X", MessageName(r.message),
                          static_cast<unsigned>(r.wParam));
        } else if (r.wParam == VK_PACKET) {
            // What the scan code bits of a Unicode packet hold is the system's business.
            std::snprintf(line, sizeof line, "%s PACKET", MessageName(r.message));
        } else {
            std::snprintf(line, sizeof line, "%s %02X/%02X%s", MessageName(r.message),
                          static_cast<unsigned>(r.wParam), scan, extended ? "x" : "");
        }
        lines.push_back(line);
    }
    return lines;
}

// Handles this thread's messages as a Unicode program does until the sentinel's key-up.
void PumpWUntilSentinel() {
    keybd_event(kSentinelKey, 0, 0, 0);
    keybd_event(kSentinelKey, 0, KEYEVENTF_KEYUP, 0);
    bool seen = false;
    const DWORD start = GetTickCount();
    while (!seen && GetTickCount() - start < 5000) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_KEYUP && msg.wParam == kSentinelKey) {
                seen = true;
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (!seen) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        }
    }
    ASSERT_TRUE(seen) << "the sentinel key never arrived";
}

class SendKeyScriptUnicodeTest : public testing::Test {
  protected:
    void SetUp() override {
        WNDCLASSW wc{};
        wc.lpfnWndProc = RecordingProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"QpKeyRecorderW";
        RegisterClassW(&wc);
        target_ = CreateWindowExW(0, L"QpKeyRecorderW", L"QP Unicode key target",
                                  WS_OVERLAPPEDWINDOW | WS_VISIBLE, 320, 20, 280, 200, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(target_, nullptr);
        ASSERT_TRUE(IsWindowUnicode(target_));
        SetForegroundWindow(target_);
        SetFocus(target_);
        ASSERT_TRUE(PumpUntil([this] { return GetForegroundWindow() == target_; }));
        PumpWUntilSentinel();
        TrafficW.clear();
    }

    void TearDown() override {
        DestroyWindow(target_);
        PumpMessages();
        TrafficW.clear();
    }

    std::vector<std::string> Deliver(const Text& script) {
        EXPECT_TRUE(SendKeyScript(target_, script));
        PumpWUntilSentinel();
        std::vector<std::string> lines = LinesWithScanCodes();
        TrafficW.clear();
        return lines;
    }

    HWND target_ = nullptr;
};

TEST_F(SendKeyScriptUnicodeTest, EveryEventArrivesWithItsScanCodeAndCharactersWithoutAKeyAsUnits) {
    // A US keyboard: e acute, the em dash and the emoji have no key and arrive as Unicode
    // input (VK_PACKET, then the unit); the emoji as its two surrogates, high first.
    struct Case {
        const char* what;
        const char* script;
        std::vector<std::string> keys;
    } const cases[] = {
        {"layout keys mixed with Unicode input",
         "a\xC3\xA9\xE2\x80\x94Z\xF0\x9F\x98\x80"
         "1{ENTER}",
         {"KEYDOWN 41/1E",  "CHAR 0061",     "KEYUP 41/1E",   // a
          "KEYDOWN PACKET", "CHAR 00E9",     "KEYUP PACKET",  // e acute
          "KEYDOWN PACKET", "CHAR 2014",     "KEYUP PACKET",  // em dash
          "KEYDOWN 10/2A",  "KEYDOWN 5A/2C", "CHAR 005A",    "KEYUP 5A/2C", "KEYUP 10/2A",  // Z
          "KEYDOWN PACKET", "CHAR D83D",     "KEYUP PACKET",   // emoji, high
          "KEYDOWN PACKET", "CHAR DE00",     "KEYUP PACKET",   // emoji, low
          "KEYDOWN 31/02",  "CHAR 0031",     "KEYUP 31/02",    // 1
          "KEYDOWN 0D/1C",  "CHAR 000D",     "KEYUP 0D/1C"}},  // Enter
        {"arrows, Home/End and Delete are extended; letters and Enter are not",
         "{LEFT}{HOME}{END}{DELETE}ab{ENTER}{UP}{Shift}{RIGHT}{PAGEUP}",
         {"KEYDOWN 25/4Bx", "KEYUP 25/4Bx",   "KEYDOWN 24/47x", "KEYUP 24/47x",  "KEYDOWN 23/4Fx",
          "KEYUP 23/4Fx",   "KEYDOWN 2E/53x", "KEYUP 2E/53x",   "KEYDOWN 41/1E", "CHAR 0061",
          "KEYUP 41/1E",    "KEYDOWN 42/30",  "CHAR 0062",      "KEYUP 42/30",   "KEYDOWN 0D/1C",
          "CHAR 000D",      "KEYUP 0D/1C",    "KEYDOWN 26/48x", "KEYUP 26/48x",  "KEYDOWN 10/2A",
          "KEYDOWN 27/4Dx", "KEYUP 27/4Dx",   "KEYDOWN 21/49x", "KEYUP 21/49x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines = Deliver(c.script);
        // The final releases of Alt, Ctrl and Shift close every script, with their scan
        // codes too.
        ASSERT_GE(lines.size(), 3u);
        std::vector<std::string> releases(lines.end() - 3, lines.end());
        lines.resize(lines.size() - 3);
        EXPECT_TRUE(SequenceMatches(lines, c.keys, "message"));
        EXPECT_TRUE(SequenceMatches(releases, {"KEYUP 12/38", "KEYUP 11/1D", "KEYUP 10/2A"},
                                    "final release"));
    }
}

}  // namespace
