// Which executable a window belongs to, through psapi.dll bound at run time. Paths come as
// UTF-8 through the W entry points, so no character of a folder's name is lost.
#pragma once

#include <windows.h>

#include "text/text.h"

// A handle of process `processId` for questions about it (its image name, its token): the
// limited query right first, the full one when the system does not know the limited one; null
// when both are refused. The caller closes it.
HANDLE OpenProcessForQuery(DWORD processId);

// Loads psapi.dll from the system directory and looks up its entry points.
void BindProcessApi();

// Releases the library that BindProcessApi loaded.
void ReleaseProcessApi();

// Lowercased image path, in device form, of the executable of the application that `window`
// shows: the process owning the window, or for a packaged application's frame the process of
// its core window (system/app_window.h); "" on failure.
Text ImagePathOfWindow(HWND window);

// Lowercased path of the executable file of the process owning `window`; "" on failure.
Text ModulePathOfWindow(HWND window);

// Lowercased path of this process's own executable (GetModuleFileNameW), which needs no
// library and no right; "" on failure.  -> "d:\menus\quickpick.exe"
Text OwnModulePath();
