// Which process stands for the application that a window shows.
#pragma once

#include <cstdint>
#include <vector>

#include "text/text.h"

// The frame of a packaged (UWP) application belongs to ApplicationFrameHost.exe, the same
// process for Calculator, Settings, Photos and every other packaged application; the
// application itself runs in the process of the frame's child of the core window class.
extern const char kPackagedFrameClass[];  // "ApplicationFrameWindow"
extern const char kPackagedCoreClass[];   // "Windows.UI.Core.CoreWindow"

// One child window as the system reports it.
struct ChildWindowFacts {
    Text ClassName;
    uint32_t ProcessId = 0;
};

// True when a window of this class is a packaged application's frame, whose children are
// worth looking at.  "ApplicationFrameWindow" -> true; "Notepad" -> false
bool IsPackagedFrameClass(const Text& windowClass);

// The process that identifies the application of a window of class `windowClass` owned by
// `windowProcess`: for a packaged application's frame, the process of its first child of
// the core window class that runs in another process (a suspended application has none);
// in every other case the window's own process.
// ("ApplicationFrameWindow", 10, {{"Windows.UI.Core.CoreWindow", 42}}) -> 42;
// ("ApplicationFrameWindow", 10, {}) -> 10; ("Notepad", 7, {{"Windows.UI.Core.CoreWindow", 42}}) ->
// 7
uint32_t ApplicationProcessOf(const Text& windowClass, uint32_t windowProcess,
                              const std::vector<ChildWindowFacts>& children);
