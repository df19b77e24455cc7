// The owner window, the foreground hand-over and the popup presentation, in this process: the
// menu is driven with synthetic keys from a second thread once it has opened, and the
// messages the owner window receives are recorded and compared with the expected traffic.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "launcher/owner_window_win32.h"
#include "sequence_match.h"
#include "support/win32_test_support.h"
#include "system/foreground_handover_win32.h"

namespace {

const char kClassName[] = "WindowClass_0";
const char kTitle[] = "Quickpick";
// A plain window of another thread, in front as another application's window would be.
const char kFrontClass[] = "QpFrontWindow";

// --- the owner window's messages ---------------------------------------------------------------

struct Recorded {
    UINT message;
    WPARAM wParam;
    LRESULT result;
};

std::vector<Recorded> Traffic;
WNDPROC OwnerProc = nullptr;

const char* MessageName(UINT message) {
    switch (message) {
        case WM_ACTIVATE:
            return "ACTIVATE";
        case WM_ENTERMENULOOP:
            return "ENTERMENULOOP";
        case WM_INITMENU:
            return "INITMENU";
        case WM_INITMENUPOPUP:
            return "INITMENUPOPUP";
        case WM_UNINITMENUPOPUP:
            return "UNINITMENUPOPUP";
        case WM_EXITMENULOOP:
            return "EXITMENULOOP";
        case WM_COMMAND:
            return "COMMAND";
        case WM_SHOWWINDOW:
            return "SHOWWINDOW";
        default:
            return nullptr;
    }
}

// Sits in front of the owner window procedure and notes the messages that matter here, with
// the procedure's answer.
LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = CallWindowProcA(OwnerProc, window, message, wParam, lParam);
    if (MessageName(message) != nullptr) {
        Traffic.push_back({message, wParam, result});
    }
    return result;
}

// "ACTIVATE 1 -> 1": the message, the low word of wParam (WM_ACTIVATE, WM_COMMAND) and what
// the procedure answered (WM_ACTIVATE).
std::vector<std::string> TrafficLines() {
    std::vector<std::string> lines;
    for (const Recorded& r : Traffic) {
        std::string line = MessageName(r.message);
        if (r.message == WM_ACTIVATE || r.message == WM_COMMAND) {
            line += " " + std::to_string(LOWORD(r.wParam));
        }
        if (r.message == WM_ACTIVATE) {
            line += " -> " + std::to_string(r.result);
        }
        lines.push_back(line);
    }
    return lines;
}

// --- driving an open popup menu ----------------------------------------------------------------

HWND OwnMenuWindow() {
    return FindOwnVisibleWindow("#32768", 0);
}

void PressKey(BYTE key) {
    keybd_event(key, 0, 0, 0);
    keybd_event(key, 0, KEYEVENTF_KEYUP, 0);
}

// From a second thread: waits for this process's popup menu to be visible and notes where it
// is and whether the owner window is visible; then, when there are keys to press, presses
// Home until the menu shows its first item selected (Wine drops keys sent to a menu that has
// only just appeared; Home selects the first item however often it arrives), so the keys
// start from the first item of a menu that takes them. Last it presses Escape until the menu
// is gone, so that a case that chose nothing cannot hang the test.
struct MenuDriver {
    std::vector<BYTE> keys;
    HWND owner = nullptr;
    HMENU menu = nullptr;  // the menu presented, whose first item shows the selection
    std::atomic<bool> menuSeen{false};
    std::atomic<bool> presented{false};  // set once the presentation has returned
    RECT menuRect{};
    bool ownerVisible = false;
    bool tookKeys = false;
    int escapesNeeded = 0;
    bool cancelled = false;  // the menu took no Escape and was cancelled

    // Presents `menuToShow` from `target` to `ownerWindow` at `anchor` while this driver works
    // it from its own thread; the presentation's result once both are done.
    int Present(HWND target, HWND ownerWindow, HMENU menuToShow, POINT anchor,
                const ForegroundCalls& calls = ForegroundCalls()) {
        owner = ownerWindow;
        menu = menuToShow;
        std::thread driving([this] { Drive(); });
        const int chosen = PresentPopupMenu(target, owner, menu, anchor, calls);
        presented = true;
        driving.join();
        return chosen;
    }

    bool FirstItemSelected() const {
        return (GetMenuState(menu, 0, MF_BYPOSITION) & MF_HILITE) != 0;
    }

    // True once a Home key has shown on the menu; each key gets a second to show.
    bool WaitUntilMenuTakesKeys() const {
        for (int attempt = 0; attempt < 30 && !presented; ++attempt) {
            PressKey(VK_HOME);
            for (int poll = 0; poll < 100 && !presented; ++poll) {
                if (FirstItemSelected()) {
                    return true;
                }
                Sleep(10);
            }
        }
        return false;
    }

    void Drive() {
        HWND window = nullptr;
        for (int i = 0; i < 500 && window == nullptr && !presented; ++i) {
            window = OwnMenuWindow();
            Sleep(10);
        }
        if (window == nullptr) {
            return;
        }
        GetWindowRect(window, &menuRect);
        ownerVisible = IsWindowVisible(owner) != FALSE;
        menuSeen = true;
        if (!keys.empty()) {
            tookKeys = WaitUntilMenuTakesKeys();
            if (tookKeys) {
                for (BYTE key : keys) {
                    PressKey(key);
                }
            }
        }
        for (int i = 0; i < 100 && OwnMenuWindow() != nullptr; ++i) {
            Sleep(50);
            if (i % 10 == 9) {
                ++escapesNeeded;
                PressKey(VK_ESCAPE);
            }
        }
        // A menu that takes no Escape (its owner is not in front) is ended the way EndMenu
        // ends it, so that the test fails rather than hangs.
        if (OwnMenuWindow() != nullptr) {
            cancelled = true;
            PostMessageA(window, WM_CANCELMODE, 0, 0);
        }
    }
};

// --- fixtures ----------------------------------------------------------------------------------

class OwnerWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        owner_ = OpenOwnerWindow(kTitle);
        ASSERT_NE(owner_, nullptr);
    }
    void TearDown() override {
        if (owner_ != nullptr) {
            CloseOwnerWindow(owner_);
        }
    }
    void RecordTraffic() {
        Traffic.clear();
        OwnerProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(owner_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordingProc)));
    }

    HWND owner_ = nullptr;
};

// --- the window and its class ------------------------------------------------------------------

// What the user and other programs see of the owner window: nothing on the screen, no button
// in the taskbar or entry in Alt+Tab (a tool window that is not an app window), a top-level
// window of its own that can take the foreground and stays invisible there, found by its
// class and title.
TEST_F(OwnerWindowTest, NeverShowsAndStaysOutOfTheTaskbarEvenInFront) {
    EXPECT_EQ(FindWindowA(kClassName, kTitle), owner_);
    EXPECT_FALSE(IsWindowVisible(owner_));
    const LONG exStyle = GetWindowLongA(owner_, GWL_EXSTYLE);
    EXPECT_NE(exStyle & WS_EX_TOOLWINDOW, 0) << "a tool window has no taskbar button";
    EXPECT_EQ(exStyle & WS_EX_APPWINDOW, 0) << "an app window would get one";
    EXPECT_EQ(GetAncestor(owner_, GA_ROOTOWNER), owner_) << "top-level and unowned";

    FrontWindow front(kFrontClass, DefWindowProcA, "front", 400, 300, 300, 200);
    ASSERT_EQ(GetForegroundWindow(), front.window());
    SetForegroundWindow(owner_);
    EXPECT_TRUE(PumpUntil([this] { return GetForegroundWindow() == owner_; }));
    EXPECT_FALSE(IsWindowVisible(owner_));
    // Nothing of it is painted where it stands: the window under its corner is another one.
    EXPECT_NE(WindowFromPoint(POINT{1, 1}), owner_);
}

TEST_F(OwnerWindowTest, CloseDestroysTheWindowAndUnregistersTheClass) {
    CloseOwnerWindow(owner_);
    EXPECT_FALSE(IsWindow(owner_));
    WNDCLASSA windowClass{};
    EXPECT_FALSE(GetClassInfoA(GetModuleHandleA(nullptr), kClassName, &windowClass));
    owner_ = nullptr;

    // Opening again works after the class is gone.
    owner_ = OpenOwnerWindow(kTitle);
    EXPECT_NE(owner_, nullptr);
}

LRESULT CALLBACK RefuseWindowCreation(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
        return 1;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST(OwnerWindowFailure, FailedCreationGivesNullAndUnregistersTheClass) {
    HHOOK hook = SetWindowsHookExA(WH_CBT, RefuseWindowCreation, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    HWND window = OpenOwnerWindow(kTitle);
    UnhookWindowsHookEx(hook);
    EXPECT_EQ(window, nullptr);
    WNDCLASSA windowClass{};
    EXPECT_FALSE(GetClassInfoA(GetModuleHandleA(nullptr), kClassName, &windowClass));
}

// --- the window's events -----------------------------------------------------------------------

TEST_F(OwnerWindowTest, ActivationIsNotedOnceInARowAndDeactivationNotAtAll) {
    RecordTraffic();
    SendMessageA(owner_, WM_ACTIVATE, WA_INACTIVE, 0);
    SendMessageA(owner_, WM_ACTIVATE, WA_ACTIVE, 0);
    SendMessageA(owner_, WM_ACTIVATE, WA_CLICKACTIVE, 0);
    SendMessageA(owner_, WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_TRUE(SequenceMatches(
        TrafficLines(),
        {"ACTIVATE 0 -> 1", "ACTIVATE 1 -> 1", "ACTIVATE 2 -> 1", "ACTIVATE 0 -> 1"}, "message"));

    // One activation event is pending; after it the wait takes the next message of the
    // thread and dispatches it.
    const UINT kNudge = WM_APP + 7;
    PostThreadMessageA(GetCurrentThreadId(), kNudge, 0, 0);
    EXPECT_EQ(WaitOneWindowEvent(kActivationWaitMs), static_cast<UINT>(WM_ACTIVATE));
    EXPECT_EQ(WaitOneWindowEvent(kActivationWaitMs), kNudge);
}

TEST_F(OwnerWindowTest, ClosingDropsEventsNotYetWaitedFor) {
    SendMessageA(owner_, WM_ACTIVATE, WA_ACTIVE, 0);
    CloseOwnerWindow(owner_);
    owner_ = OpenOwnerWindow(kTitle);
    ASSERT_NE(owner_, nullptr);
    const UINT kNudge = WM_APP + 8;
    PostThreadMessageA(GetCurrentThreadId(), kNudge, 0, 0);
    EXPECT_EQ(WaitOneWindowEvent(kActivationWaitMs), kNudge);
}

// With nothing noted and nothing queued, the wait ends by itself.
TEST_F(OwnerWindowTest, WaitWithNothingToComeEndsAtItsDeadline) {
    PumpMessages();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(WaitOneWindowEvent(kActivationWaitMs), kNoWindowEvent);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// An activation sent from another thread while the wait runs is delivered to the window
// procedure, and the event it notes ends the wait.
TEST_F(OwnerWindowTest, ActivationSentDuringTheWaitEndsIt) {
    PumpMessages();
    const DWORD kLongWaitMs = 30000;
    const auto start = std::chrono::steady_clock::now();
    std::thread sender([this] { SendMessageA(owner_, WM_ACTIVATE, WA_ACTIVE, 0); });
    const UINT event = WaitOneWindowEvent(kLongWaitMs);
    const auto waited = std::chrono::steady_clock::now() - start;
    sender.join();
    EXPECT_EQ(event, static_cast<UINT>(WM_ACTIVATE));
    EXPECT_LT(waited, std::chrono::milliseconds(kLongWaitMs / 2)) << "ended by the deadline";
}

// --- the foreground hand-over ------------------------------------------------------------------

TEST_F(OwnerWindowTest, HandoverFromAnotherThreadAttachesBringsToFrontAndPauses) {
    FrontWindow front(kFrontClass, DefWindowProcA, "front", 400, 300, 300, 200);
    ASSERT_EQ(GetForegroundWindow(), front.window());

    const auto start = std::chrono::steady_clock::now();
    const HandoverThreads threads = ForegroundHandover(front.window(), owner_);
    const auto paused = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(threads.From, front.threadId());
    EXPECT_EQ(threads.To, GetCurrentThreadId());
    EXPECT_EQ(GetForegroundWindow(), owner_);
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(paused).count(), 120);
    // While attached the two threads share one input state, so the front window's thread
    // sees our active window as its own; EndHandover splits them again.
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetGUIThreadInfo(front.threadId(), &info));
    EXPECT_EQ(info.hwndActive, owner_);
    EndHandover(threads);
    EXPECT_FALSE(AttachThreadInput(threads.From, threads.To, FALSE));  // nothing left to undo
    EXPECT_FALSE(IsWindowVisible(owner_));
}

TEST_F(OwnerWindowTest, HandoverWithinOneThreadOrFromNoWindowStillBringsToFront) {
    for (HWND from : {owner_, static_cast<HWND>(nullptr)}) {
        SCOPED_TRACE(from == nullptr ? "from no window" : "from the same thread");
        FrontWindow front(kFrontClass, DefWindowProcA, "front", 400, 300, 300, 200);
        const HandoverThreads threads = ForegroundHandover(from, owner_);
        EXPECT_EQ(threads.From, from == nullptr ? 0u : GetCurrentThreadId());
        EXPECT_EQ(threads.To, GetCurrentThreadId());
        EXPECT_EQ(GetForegroundWindow(), owner_);
        EndHandover(threads);
    }
}

// A window in front on a thread of its own that stops taking its messages once it has been
// made and brought to the front: the thread then waits on an event, not on its queue, until
// the object is destroyed.
class HungWindow {
  public:
    HungWindow() {
        thread_ = std::thread([this] {
            RegisterTestClass(kHungClass, DefWindowProcA);
            HWND window = CreateTestWindow(kHungClass, "hung", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                           400, 300, 300, 200);
            SetForegroundWindow(window);
            PumpMessages();
            threadId_ = GetCurrentThreadId();
            window_.store(window);
            ready_.store(true);
            WaitForSingleObject(release_, INFINITE);
            DestroyWindow(window);
            UnregisterClassA(kHungClass, GetModuleHandleA(nullptr));
        });
        while (!ready_.load()) {
            Sleep(5);
        }
    }
    ~HungWindow() {
        SetEvent(release_);
        thread_.join();
        CloseHandle(release_);
    }
    HungWindow(const HungWindow&) = delete;
    HungWindow& operator=(const HungWindow&) = delete;

    HWND window() const { return window_.load(); }
    DWORD threadId() const { return threadId_; }

    // Waits until the system reports the window hung (Wine: 5 s without a look at its
    // queue); false after 30 s.
    bool WaitUntilReportedHung() const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!IsHungAppWindow(window())) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            Sleep(50);
        }
        return true;
    }

  private:
    static constexpr const char* kHungClass = "QpHungWindow";
    HANDLE release_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::atomic<HWND> window_{nullptr};
    std::atomic<bool> ready_{false};
    DWORD threadId_ = 0;
    std::thread thread_;
};

// Threads whose input is attached report one and the same active and focus window.
bool ShareInputState(DWORD a, DWORD b) {
    GUITHREADINFO infoA{};
    infoA.cbSize = sizeof infoA;
    GUITHREADINFO infoB{};
    infoB.cbSize = sizeof infoB;
    return GetGUIThreadInfo(a, &infoA) && GetGUIThreadInfo(b, &infoB) &&
           infoA.hwndActive == infoB.hwndActive && infoA.hwndFocus == infoB.hwndFocus;
}

TEST_F(OwnerWindowTest, HandoverWithAHungWindowAttachesNothingAndStillMovesTheForeground) {
    HungWindow hung;
    ASSERT_NE(hung.window(), nullptr);
    ASSERT_EQ(GetForegroundWindow(), hung.window());
    ASSERT_TRUE(hung.WaitUntilReportedHung());

    // The hung window in front, as when the user's application hangs, then back to it, as
    // when the keys go to that application. Under Wine a hand-over that attached the threads
    // would not return: the activation waits for the hung thread.
    struct Case {
        const char* what;
        HWND from;
        HWND to;
    } const cases[] = {
        {"from the hung window", hung.window(), owner_},
        {"to the hung window", owner_, hung.window()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HandoverThreads threads = ForegroundHandover(c.from, c.to);
        EXPECT_EQ(GetForegroundWindow(), c.to);
        EXPECT_FALSE(ShareInputState(hung.threadId(), GetCurrentThreadId()));
        EndHandover(threads);
    }
}

// --- the presentation --------------------------------------------------------------------------

// The menu used below: ids with gaps, a separator, and a submenu holding one item.
//   One (3) | --- | Two (7) | Sub > [ Inner (12) ]
HMENU TestMenu() {
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 3, "One");
    AppendMenuA(menu, MF_SEPARATOR, 0xFFFFFFFF, nullptr);
    AppendMenuA(menu, MF_STRING, 7, "Two");
    HMENU submenu = CreateMenu();
    AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(submenu), "Sub");
    AppendMenuA(submenu, MF_STRING, 12, "Inner");
    return menu;
}

// The owner window's messages while the menu is presented: activated by the hand-over before
// the menu loop starts, one INITMENUPOPUP and UNINITMENUPOPUP per menu opened, and the choice
// returned, never sent as WM_COMMAND.
std::vector<std::string> PresentationTraffic(int menusOpened) {
    std::vector<std::string> lines = {"ACTIVATE 1 -> 1", "ENTERMENULOOP", "INITMENU"};
    lines.insert(lines.end(), static_cast<size_t>(menusOpened), "INITMENUPOPUP");
    lines.insert(lines.end(), static_cast<size_t>(menusOpened), "UNINITMENUPOPUP");
    lines.push_back("EXITMENULOOP");
    return lines;
}

TEST_F(OwnerWindowTest, ReturnsTheChosenIdentifierOrZero) {
    const struct {
        const char* what;
        bool windowInFront;
        std::vector<BYTE> keys;
        int commandId;
        int menusOpened;
    } cases[] = {
        {"first item", true, {VK_RETURN}, 3, 1},
        {"down skips the separator", true, {VK_DOWN, VK_RETURN}, 7, 1},
        {"an item inside the submenu", true, {VK_UP, VK_RIGHT, VK_RETURN}, 12, 2},
        {"escape", true, {VK_ESCAPE}, 0, 1},
        {"opening the submenu returns nothing",
         true,
         {VK_UP, VK_RIGHT, VK_ESCAPE, VK_ESCAPE},
         0,
         2},
        {"no window in front", false, {VK_DOWN, VK_RETURN}, 7, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh owner window, as each run of the program has, not yet active.
        CloseOwnerWindow(owner_);
        owner_ = OpenOwnerWindow(kTitle);
        ASSERT_NE(owner_, nullptr);
        FrontWindow front(kFrontClass, DefWindowProcA, "front", 400, 300, 300, 200);
        ASSERT_EQ(GetForegroundWindow(), front.window());

        const POINT anchor = {200 + 10 * c.commandId, 150};
        HMENU menu = TestMenu();
        RecordTraffic();

        MenuDriver driver;
        driver.keys = c.keys;
        const int chosen =
            driver.Present(c.windowInFront ? front.window() : nullptr, owner_, menu, anchor);
        DestroyMenu(menu);

        ASSERT_TRUE(driver.menuSeen);
        EXPECT_TRUE(driver.tookKeys) << "the menu never showed a key";
        EXPECT_EQ(driver.escapesNeeded, 0) << "the keys did not close the menu";
        EXPECT_EQ(chosen, c.commandId);
        EXPECT_EQ(driver.menuRect.left, anchor.x);
        EXPECT_EQ(driver.menuRect.top, anchor.y);
        EXPECT_FALSE(driver.ownerVisible);
        EXPECT_FALSE(IsWindowVisible(owner_));
        EXPECT_TRUE(SequenceMatches(TrafficLines(), PresentationTraffic(c.menusOpened), "message"));
    }
}

// An owner window that is in front already gets no activation from the hand-over; the menu is
// shown all the same once the wait for it has run out.
TEST_F(OwnerWindowTest, MenuIsShownWhenTheOwnerWindowIsNeverActivated) {
    SetForegroundWindow(owner_);
    ASSERT_TRUE(PumpUntil([this] { return GetForegroundWindow() == owner_; }));
    // The activation that made it the foreground window, and anything else noted meanwhile.
    while (WaitOneWindowEvent(0) != kNoWindowEvent) {
    }

    HMENU menu = TestMenu();
    RecordTraffic();
    MenuDriver driver;
    driver.keys = {VK_RETURN};
    const int chosen = driver.Present(owner_, owner_, menu, POINT{150, 120});
    DestroyMenu(menu);

    ASSERT_TRUE(driver.menuSeen);
    EXPECT_TRUE(driver.tookKeys) << "the menu never showed a key";
    EXPECT_EQ(chosen, 3);
    std::vector<std::string> expected = PresentationTraffic(1);
    expected.erase(expected.begin());  // no activation: it was the foreground window already
    EXPECT_TRUE(SequenceMatches(TrafficLines(), expected, "message"));
}

// A system that refuses the foreground this many more times, then grants it as the real one
// does.
int ForegroundRefusalsLeft = 0;

BOOL WINAPI RefusingSetForeground(HWND window) {
    if (ForegroundRefusalsLeft > 0) {
        --ForegroundRefusalsLeft;
        return FALSE;
    }
    return SetForegroundWindow(window);
}

// The menu is shown only to an owner window that is in front, since only then does it close on
// Escape and on a click elsewhere: refused once, the owner asks again; refused throughout, the
// presentation ends at once with nothing chosen and no menu (the launch sequence gives the
// front back then).
TEST_F(OwnerWindowTest, ShowsTheMenuOnlyOnceTheOwnerWindowHasTheForeground) {
    const struct {
        const char* what;
        int refusals;
        std::vector<BYTE> keys;
        bool menuShown;
        int commandId;
    } cases[] = {
        {"granted at once", 0, {VK_DOWN, VK_RETURN}, true, 7},
        {"refused once, granted when asked again", 1, {VK_DOWN, VK_RETURN}, true, 7},
        {"refused throughout", 1000, {}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CloseOwnerWindow(owner_);
        owner_ = OpenOwnerWindow(kTitle);
        ASSERT_NE(owner_, nullptr);
        FrontWindow front(kFrontClass, DefWindowProcA, "front", 400, 300, 300, 200);
        ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == front.window(); }));

        ForegroundRefusalsLeft = c.refusals;
        ForegroundCalls calls;
        calls.SetForeground = RefusingSetForeground;
        HMENU menu = TestMenu();
        MenuDriver driver;
        driver.keys = c.keys;
        const int chosen = driver.Present(front.window(), owner_, menu, POINT{220, 160}, calls);
        DestroyMenu(menu);

        EXPECT_EQ(driver.menuSeen.load(), c.menuShown);
        EXPECT_EQ(chosen, c.commandId);
        EXPECT_EQ(driver.escapesNeeded, 0) << "the menu did not close by itself";
        EXPECT_FALSE(driver.cancelled) << "the menu took no Escape";
        if (c.menuShown) {
            EXPECT_TRUE(driver.tookKeys) << "the menu never showed a key";
        } else {
            EXPECT_NE(GetForegroundWindow(), owner_) << "the refusing system let it in front";
        }
    }
    ForegroundRefusalsLeft = 0;
}

TEST_F(OwnerWindowTest, EmptyMenuReturnsZero) {
    HMENU menu = CreatePopupMenu();
    MenuDriver driver;  // presses Escape should an empty menu window stay open
    EXPECT_EQ(driver.Present(nullptr, owner_, menu, POINT{100, 100}), 0);
    EXPECT_EQ(driver.escapesNeeded, 0);
    DestroyMenu(menu);
}

}  // namespace
