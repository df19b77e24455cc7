// The stamp of a menu file (menu/menu_cache.h) as the file system gives it, and the clock its
// times are on.
#pragma once

#include <cstdint>

#include "menu/menu_cache.h"
#include "text/text.h"

// The stamp of the file at `path`, following links; false when there is nothing to stat.
bool ReadFileStamp(const Text& path, FileStamp& stamp);

// Now on the clock of the file system's times (the real-time clock), in nanoseconds.
int64_t FileClockNowNs();
