// The Windows desktop: the foreground window, a popup menu owned by a window of ours, SendInput
// and the shell.
#pragma once

#include <memory>

#include "launcher/desktop.h"

// The desktop of this Windows session; it always opens.
std::unique_ptr<Desktop> OpenWin32Desktop();
