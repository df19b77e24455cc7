// RunMenuAction over the Windows desktop functions, on menu lines of the test's own: a watcher
// thread notes and closes every message box the call shows, and a launched cmd.exe reports through
// a file.
#include "launcher/run_menu_action.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "launcher/desktop_win32.h"
#include "launcher/window_handle_win32.h"
#include "sequence_match.h"
#include "support/win32_test_support.h"

namespace {

// Notes every message box of this process as "caption: text" and presses its OK button,
// from its own thread while the call under test runs on the main one.
class BoxWatcher {
  public:
    BoxWatcher() : thread_([this] { Watch(); }) {}

    std::vector<std::string> Stop() {
        stop_ = true;
        thread_.join();
        return seen_;
    }

  private:
    void Watch() {
        HWND handled = nullptr;
        while (!stop_) {
            HWND box = FindOwnVisibleWindow("#32770", 0);
            if (box != nullptr && box != handled) {
                const MessageBoxView view = ViewMessageBox(box);
                seen_.push_back(view.caption + ": " + view.text);
                PressMessageBoxOk(box);
                handled = box;
            }
            Sleep(20);
        }
    }

    std::atomic<bool> stop_{false};
    std::vector<std::string> seen_;
    std::thread thread_;
};

std::vector<std::string> BoxesShownBy(const AppContext& context, int commandId) {
    BoxWatcher watcher;
    RunMenuAction(*OpenWin32Desktop(), context, commandId);
    return watcher.Stop();
}

HWND MakeWindow(bool destroyAfterwards) {
    HWND window =
        CreateTestWindow("STATIC", "run menu action target", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    if (destroyAfterwards) {
        DestroyWindow(window);
    }
    return window;
}

const std::vector<std::string> kNoKeystrokeBox = {"Error: No Keystroke Sent!!!"};

TEST(RunMenuAction, ReportsAKeystrokeEntryWhoseTargetIsGone) {
    AppContext context;
    context.MenuLines = {"Hi=hello", "Empty="};
    const struct {
        const char* name;
        HWND target;
        int commandId;
        std::vector<std::string> boxes;
    } cases[] = {
        {"closed target", MakeWindow(true), 1, kNoKeystrokeBox},
        {"no target", nullptr, 2, kNoKeystrokeBox},
        {"identifier 0", nullptr, 0, {}},
        {"identifier past the last line", nullptr, 3, {}},
        {"negative identifier", nullptr, -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        context.TargetWindow = HandleOfWindow(c.target);
        EXPECT_TRUE(SequenceMatches(BoxesShownBy(context, c.commandId), c.boxes, "box"));
    }
}

TEST(RunMenuAction, AnEmptyScriptIntoALiveWindowShowsNothing) {
    AppContext context;
    context.MenuLines = {"Empty="};
    HWND target = MakeWindow(false);
    context.TargetWindow = HandleOfWindow(target);
    EXPECT_TRUE(SequenceMatches(BoxesShownBy(context, 1), {}, "box"));
    DestroyWindow(target);
}

// The line's quoted program gets the parameter text after it, and no box is shown even
// though the target window is gone: launches do not need it.
TEST(RunMenuAction, LaunchesAQuotedProgramWithItsParameters) {
    const TempFolder folder("run_menu_action");
    ASSERT_TRUE(folder.made()) << folder.path();
    const std::string out = folder.Path("echo.txt");
    AppContext context;
    context.MenuLines = {"---",
                         "Echo=\"c:\\windows\\system32\\cmd.exe /c echo a=b  c> " + out + "\""};
    context.TargetWindow = HandleOfWindow(MakeWindow(true));

    EXPECT_TRUE(SequenceMatches(BoxesShownBy(context, 2), {}, "box"));
    EXPECT_EQ(WaitForFile(out), "a=b  c\r\n");
}

}  // namespace
