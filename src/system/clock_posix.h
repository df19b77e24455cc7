// A steady millisecond clock and a sleep, for the waits of the Linux desktops.
#pragma once

#include <cstdint>

// The milliseconds of a monotonic clock (it wraps after about 49 days: compare differences).
uint32_t NowMs();

// Sleeps `ms` milliseconds, resuming after a signal until the time is up.
void SleepMs(uint32_t ms);
