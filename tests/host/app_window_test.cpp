/*
 * Runs a table of windows through ApplicationProcessOf, which is given a window's class, the
 * window's own process and its children, and checks the process id it picks. For the frame class
 * that is the first child of the core class whose process is neither 0 nor the frame's own. Where
 * no child qualifies, or the window has another class, the window's own process comes back.
 */
#include "system/app_window.h"

#include <gtest/gtest.h>

namespace {

const char kFrame[] = "ApplicationFrameWindow";
const char kCore[] = "Windows.UI.Core.CoreWindow";
// Passed as the window's own process in every row, so an expected kFrameHost means no child took
// its place.
const uint32_t kFrameHost = 100;  // ApplicationFrameHost.exe

TEST(ApplicationProcessOf, APackagedFrameStandsForItsCoreWindowsProcess) {
    const struct {
        const char* name;
        Text windowClass;
        std::vector<ChildWindowFacts> children;
        uint32_t expected;
    } cases[] = {
        {"calculator in its frame", kFrame, {{kCore, 42}}, 42},
        {"the core window after other children",
         kFrame,
         {{"ApplicationFrameTitleBarWindow", kFrameHost},
          {"ApplicationFrameInputSinkWindow", kFrameHost},
          {kCore, 42}},
         42},
        {"first core window of another process wins", kFrame, {{kCore, 42}, {kCore, 43}}, 42},
        {"a core window of the frame host itself is passed over",
         kFrame,
         {{kCore, kFrameHost}, {kCore, 42}},
         42},
        {"suspended: no core window",
         kFrame,
         {{"ApplicationFrameTitleBarWindow", kFrameHost}},
         kFrameHost},
        {"no children", kFrame, {}, kFrameHost},
        {"core window whose process is unknown", kFrame, {{kCore, 0}}, kFrameHost},
        {"class compared whole", kFrame, {{"Windows.UI.Core.CoreWindowX", 42}}, kFrameHost},
        {"core class in other case is another class",
         kFrame,
         {{"windows.ui.core.corewindow", 42}},
         kFrameHost},
        // Any other window is its own process's, whatever its children are.
        {"ordinary window with a core child", "Notepad", {{kCore, 42}}, kFrameHost},
        {"frame class in other case", "applicationframewindow", {{kCore, 42}}, kFrameHost},
        {"console window (Windows Terminal shows every shell in one)",
         "CASCADIA_HOSTING_WINDOW_CLASS",
         {},
         kFrameHost},
        {"no class", "", {{kCore, 42}}, kFrameHost},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With core children of processes 100 and 42, the first equals kFrameHost and is skipped,
        // so 42 is expected.
        EXPECT_EQ(ApplicationProcessOf(c.windowClass, kFrameHost, c.children), c.expected);
    }
}

}  // namespace
