// Which executable a window belongs to, through psapi.dll bound at run time.
#pragma once

#include <windows.h>

#include "text/text.h"

// Loads psapi.dll from the system directory and looks up its entry points.
void BindProcessApi();

// Releases the library that BindProcessApi loaded.
void ReleaseProcessApi();

// Lowercased image path, in device form, of the process owning `window`; "" on failure.
Text ImagePathOfWindow(HWND window);

// Lowercased path of the executable file of the process owning `window`; "" on failure.
Text ModulePathOfWindow(HWND window);
