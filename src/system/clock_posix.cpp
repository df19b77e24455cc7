/*
 * Monotonic milliseconds and a full-length sleep, for bounded polling.
 */
#include "system/clock_posix.h"

#include <time.h>

#include <cerrno>

uint32_t NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Wraps after about 49.7 days; unsigned subtraction of readings still works across one wrap.
    return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u +
                                 static_cast<uint64_t>(now.tv_nsec) / 1000000u);
}

void SleepMs(uint32_t ms) {
    timespec left{static_cast<time_t>(ms / 1000u), static_cast<long>(ms % 1000u) * 1000000L};
    // After a signal, left holds the remaining time.
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}
