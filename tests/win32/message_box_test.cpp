// ShowMessage with real windows of the test's own: the WM_ENABLE traffic they receive while
// the box is up is recorded and compared with the expected sequence. A thread timer, which
// the box's modal loop dispatches, looks at the box and then closes it.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "sequence_match.h"
#include "support/win32_test_support.h"
#include "system/message_box_win32.h"

namespace {

const char kClassName[] = "QpEnableRecorder";

// "<title> ENABLE 0|1" for each WM_ENABLE one of the recording windows received.
std::vector<std::string> Traffic;

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ENABLE) {
        Traffic.push_back(TextOf(window) + " ENABLE " + (wParam ? "1" : "0"));
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// What the timer saw of the box while it was up.
struct BoxSight {
    bool seen = false;
    MessageBoxView box;
    std::vector<std::pair<HWND, bool>> enabled;  // the watched windows' state meanwhile
};

BoxSight Sight;
std::vector<HWND> Watched;
HWND DestroyWhileUp = nullptr;

// Runs in the box's modal loop, on the thread that shows it.
void CALLBACK LookAndClose(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND box = FindOwnVisibleWindow("#32770", GetCurrentThreadId());
    if (box == nullptr) {
        return;
    }
    KillTimer(nullptr, timer);
    Sight.seen = true;
    Sight.box = ViewMessageBox(box);
    for (HWND window : Watched) {
        Sight.enabled.push_back({window, IsWindowEnabled(window) != FALSE});
    }
    if (DestroyWhileUp != nullptr) {
        DestroyWindow(DestroyWhileUp);
    }
    PressMessageBoxOk(box);
}

// Shows the box with a timer armed to look at it and close it.
int ShowAndClose(const char* title, const char* text) {
    SetTimer(nullptr, 0, 30, LookAndClose);
    return ShowMessage(title, text);
}

bool EnabledWhileUp(HWND window) {
    for (const auto& entry : Sight.enabled) {
        if (entry.first == window) {
            return entry.second;
        }
    }
    ADD_FAILURE() << "not watched: " << TextOf(window);
    return false;
}

struct EnumerationWalk {
    const std::vector<HWND>* among;
    std::vector<std::string> titles;
};

BOOL CALLBACK NoteIfAmong(HWND window, LPARAM data) {
    EnumerationWalk& walk = *reinterpret_cast<EnumerationWalk*>(data);
    for (HWND candidate : *walk.among) {
        if (candidate == window) {
            walk.titles.push_back(TextOf(window));
        }
    }
    return TRUE;
}

// The titles of `among` in the order EnumWindows gives them, which is the order in which
// the box disables them.
std::vector<std::string> EnumerationOrder(const std::vector<HWND>& among) {
    EnumerationWalk walk{&among, {}};
    EnumWindows(NoteIfAmong, reinterpret_cast<LPARAM>(&walk));
    return walk.titles;
}

class MessageBoxTest : public testing::Test {
  protected:
    void SetUp() override {
        RegisterTestClass(kClassName, RecordingProc);
        Traffic.clear();
        Sight = BoxSight();
        Watched.clear();
        DestroyWhileUp = nullptr;
    }

    void TearDown() override {
        for (HWND window : windows_) {
            if (IsWindow(window)) {
                DestroyWindow(window);
            }
        }
        PumpMessages();
    }

    HWND Open(const char* title, bool visible, int x) {
        HWND window = CreateTestWindow(
            kClassName, title, WS_POPUP | WS_BORDER | (visible ? WS_VISIBLE : 0), x, 40, 200, 120);
        EXPECT_NE(window, nullptr);
        windows_.push_back(window);
        Watched.push_back(window);
        return window;
    }

    // Waits until `window` is in front, dispatching what arrives meanwhile.
    static bool BringToFront(HWND window) {
        SetForegroundWindow(window);
        if (!PumpUntil([window] { return GetForegroundWindow() == window; })) {
            return false;
        }
        PumpMessages();
        return true;
    }

    std::vector<HWND> windows_;
};

TEST_F(MessageBoxTest, DisablesTheThreadsOtherWindowsWhileUpAndEnablesThemAfter) {
    HWND first = Open("first", true, 20);
    HWND second = Open("second", true, 240);
    HWND disabled = Open("disabled", true, 460);
    HWND hidden = Open("hidden", false, 680);
    HWND front = Open("front", true, 900);
    EnableWindow(disabled, FALSE);
    ASSERT_TRUE(BringToFront(front));
    const std::vector<std::string> order = EnumerationOrder({first, second});
    ASSERT_EQ(order.size(), 2u);
    Traffic.clear();

    EXPECT_EQ(ShowAndClose("Error", "No Keystroke Sent!!!"), IDOK);

    ASSERT_TRUE(Sight.seen);
    EXPECT_EQ(Sight.box.caption, "Error");
    EXPECT_EQ(Sight.box.text, "No Keystroke Sent!!!");
    EXPECT_EQ(Sight.box.buttons, std::vector<std::string>{"OK"});
    EXPECT_FALSE(Sight.box.iconShown);
    // The window in front is left to the box, which it owns; the box itself holds it
    // disabled while it is up, as every modal box does with its owner.
    EXPECT_EQ(Sight.box.owner, front);
    EXPECT_EQ(OwnForegroundWindow(), front);
    EXPECT_FALSE(EnabledWhileUp(first));
    EXPECT_FALSE(EnabledWhileUp(second));
    EXPECT_FALSE(EnabledWhileUp(disabled));
    EXPECT_TRUE(EnabledWhileUp(hidden));

    // Enabled again in the reverse order; the disabled and the hidden window hear nothing.
    EXPECT_TRUE(SequenceMatches(Traffic,
                                {order[0] + " ENABLE 0", order[1] + " ENABLE 0", "front ENABLE 0",
                                 "front ENABLE 1", order[1] + " ENABLE 1", order[0] + " ENABLE 1"},
                                "message"));
    EXPECT_TRUE(IsWindowEnabled(first));
    EXPECT_TRUE(IsWindowEnabled(second));
    EXPECT_FALSE(IsWindowEnabled(disabled));
    EXPECT_TRUE(IsWindowEnabled(hidden));
    EXPECT_TRUE(IsWindowEnabled(front));
}

TEST_F(MessageBoxTest, LeavesWindowsOfOtherThreadsAlone) {
    HWND own = Open("own", true, 20);
    HWND front = Open("front", true, 240);
    ASSERT_TRUE(BringToFront(front));

    // A window of another thread of this process, kept alive until the box has been seen.
    std::atomic<HWND> other{nullptr};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        HWND window = CreateTestWindow("STATIC", "other thread", WS_POPUP | WS_BORDER | WS_VISIBLE,
                                       460, 40, 200, 120);
        other = window;
        while (!done) {
            PumpMessages();
            Sleep(5);
        }
        DestroyWindow(window);
    });
    while (other.load() == nullptr) {
        Sleep(5);
    }
    Watched.push_back(other.load());
    ASSERT_TRUE(BringToFront(front));  // the new window took the foreground
    Traffic.clear();

    ShowAndClose("Information", "File Not Found Error");
    done = true;
    worker.join();

    ASSERT_TRUE(Sight.seen);
    EXPECT_FALSE(EnabledWhileUp(own));
    EXPECT_TRUE(EnabledWhileUp(other.load()));
    EXPECT_TRUE(SequenceMatches(
        Traffic, {"own ENABLE 0", "front ENABLE 0", "front ENABLE 1", "own ENABLE 1"}, "message"));
}

TEST_F(MessageBoxTest, AWindowDestroyedWhileTheBoxIsUpIsDroppedQuietly) {
    HWND doomed = Open("doomed", true, 20);
    HWND kept = Open("kept", true, 240);
    HWND front = Open("front", true, 460);
    ASSERT_TRUE(BringToFront(front));
    DestroyWhileUp = doomed;

    EXPECT_EQ(ShowAndClose("Error", "No Keystroke Sent!!!"), IDOK);
    ASSERT_TRUE(Sight.seen);
    EXPECT_FALSE(IsWindow(doomed));
    EXPECT_TRUE(IsWindowEnabled(kept));

    // Nothing of the first box is left over: a second box disables and enables afresh.
    Sight = BoxSight();
    Watched = {kept};
    Traffic.clear();
    EXPECT_EQ(ShowAndClose("Error", "again"), IDOK);
    EXPECT_FALSE(EnabledWhileUp(kept));
    EXPECT_TRUE(SequenceMatches(
        Traffic, {"kept ENABLE 0", "front ENABLE 0", "front ENABLE 1", "kept ENABLE 1"},
        "message"));
}

TEST_F(MessageBoxTest, HasNoOwnerWhenTheWindowInFrontIsNotOurs) {
    HWND hidden = Open("hidden", false, 20);
    PumpMessages();
    HWND foreground = GetForegroundWindow();
    DWORD process = 0;
    GetWindowThreadProcessId(foreground, &process);
    ASSERT_TRUE(foreground == nullptr || process != GetCurrentProcessId())
        << "a window of this process is in front: " << TextOf(foreground);
    EXPECT_EQ(OwnForegroundWindow(), nullptr);

    EXPECT_EQ(ShowAndClose("Information", "File Not Found Error"), IDOK);
    ASSERT_TRUE(Sight.seen);
    EXPECT_EQ(Sight.box.caption, "Information");
    EXPECT_EQ(Sight.box.text, "File Not Found Error");
    EXPECT_EQ(Sight.box.owner, nullptr);
    EXPECT_TRUE(EnabledWhileUp(hidden));
    EXPECT_TRUE(SequenceMatches(Traffic, {}, "message"));
}

}  // namespace
