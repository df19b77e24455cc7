// SendKeyScript against windows of the test's own: the keyboard messages they receive are
// recorded and compared with the exact traffic a script must produce.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "actions/send_key_script_win32.h"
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
    std::vector<std::string> Deliver(HWND window, const Text& title, const Text& script,
                                     bool* result) {
        *result = SendKeyScript(window, title, script);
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
        const auto traffic = Deliver(target_, "", c.script, &result);
        EXPECT_TRUE(result);
        // The hand-over gives the target the focus before the first key.
        ExpectLines(traffic, Join(Join({"SETFOCUS"}, c.keys), kFinalReleases));
        EXPECT_EQ(GetForegroundWindow(), target_);
    }
}

TEST_F(SendKeyScriptTest, FindsTheTargetByTitleWhenOneIsGiven) {
    bool result = false;
    const auto traffic = Deliver(front_, kTargetTitle, "x", &result);
    EXPECT_TRUE(result);
    ExpectLines(traffic, Join({"SETFOCUS", "KEYDOWN 58", "CHAR 78", "KEYUP 58"}, kFinalReleases));
}

TEST_F(SendKeyScriptTest, SendsNothingAndKeepsTheForegroundWhenTheTargetIsNoWindow) {
    HWND closed = CreateTestWindow("QpKeyRecorder", "QP closed", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50);
    DestroyWindow(closed);
    struct Case {
        const char* what;
        HWND window;
        const char* title;
    } const cases[] = {
        {"closed window", closed, ""},
        {"null window", nullptr, ""},
        {"title of no window, a live window given", target_, "QP no such title"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Drain();
        bool result = true;
        const auto traffic = Deliver(c.window, c.title, "ab{ENTER}", &result);
        EXPECT_FALSE(result);
        ExpectLines(traffic, {});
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
    const auto traffic = Deliver(target_, "", "ab", &result);
    EXPECT_TRUE(result);
    ExpectLines(traffic, Join({"SETFOCUS", "KEYDOWN 41", "CHAR 61", "KEYUP 41", "KEYDOWN 42",
                               "CHAR 62", "KEYUP 42"},
                              kFinalReleases));
    EXPECT_EQ(GetForegroundWindow(), target_);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(other, kAskFocus, 0, 0)), nullptr)
        << "the other thread still shares our input state";
}

TEST(LayoutKeyOfChar, AsksTheThreadsKeyboardLayout) {
    // The test display has a US keyboard.
    struct Case {
        char ch;
        short expected;
    } const cases[] = {
        {'a', 0x41}, {'A', 0x141}, {'1', 0x31}, {'!', 0x131}, {' ', 0x20}, {'}', 0x1DD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.ch));
        EXPECT_EQ(LayoutKeyOfChar(static_cast<unsigned char>(c.ch)), c.expected);
    }
}

}  // namespace
