/*
 * Maps a window to its application's process purely from facts the caller has gathered, comparing
 * class names exactly.
 */
#include "system/app_window.h"

const char kPackagedFrameClass[] = "ApplicationFrameWindow";
const char kPackagedCoreClass[] = "Windows.UI.Core.CoreWindow";

bool IsPackagedFrameClass(const Text& windowClass) {
    return windowClass == kPackagedFrameClass;
}

uint32_t ApplicationProcessOf(const Text& windowClass, uint32_t windowProcess,
                              const std::vector<ChildWindowFacts>& children) {
    if (!IsPackagedFrameClass(windowClass)) {
        return windowProcess;
    }
    for (const ChildWindowFacts& child : children) {
        // A zero process id or the frame's own process does not end the search; later children are
        // still tried.
        if (child.ClassName == kPackagedCoreClass && child.ProcessId != 0 &&
            child.ProcessId != windowProcess) {
            return child.ProcessId;
        }
    }
    return windowProcess;
}
