// Bringing a window to the foreground across threads.
#include "launcher/foreground_handover_win32.h"

#include "system/system_library_win32.h"

namespace {

const DWORD kHandoverPauseMs = 125;
const UINT kFinestTimerPeriodMs = 1;

// timeBeginPeriod and timeEndPeriod share this form.
using TimePeriodFn = UINT(WINAPI*)(UINT periodMs);

// winmm.dll is not one of the system's known DLLs: imported by name it would be looked for in
// the program's own folder first, so it is loaded from the system directory by its full path,
// once, and kept for the life of the process. Both entry points are null when it is missing.
struct TimerPeriodApi {
    TimePeriodFn begin = nullptr;
    TimePeriodFn end = nullptr;
};

const TimerPeriodApi& TimerPeriod() {
    static const TimerPeriodApi api = [] {
        TimerPeriodApi bound;
        HMODULE winmm = LoadSystemLibrary("winmm.dll");
        bound.begin = SystemEntryPoint<TimePeriodFn>(winmm, "timeBeginPeriod");
        bound.end = SystemEntryPoint<TimePeriodFn>(winmm, "timeEndPeriod");
        if (bound.begin == nullptr || bound.end == nullptr) {
            bound = TimerPeriodApi();
        }
        return bound;
    }();
    return api;
}

// Sleeps `ms` with the timer resolution raised to 1 ms, so that the pause is not rounded up to
// the next default tick (15.6 ms on Windows); without winmm it sleeps at the default resolution.
void PauseAtFineResolution(DWORD ms) {
    const TimerPeriodApi& timer = TimerPeriod();
    if (timer.begin != nullptr) {
        timer.begin(kFinestTimerPeriodMs);
    }
    Sleep(ms);
    if (timer.end != nullptr) {
        timer.end(kFinestTimerPeriodMs);
    }
}

}  // namespace

// With the input of the current foreground thread attached to the target's thread, the system
// lets that thread take the foreground. A thread that no longer takes its messages (a hung
// window) is never attached: threads that share an input state wait for each other's
// activation messages, and this program would then hang with it, holding its single-instance
// mutex. The foreground is asked for all the same. The pause gives the target time to become
// active before the caller goes on (shows the menu, sends keys).
HandoverThreads ForegroundHandover(HWND from, HWND to) {
    HandoverThreads threads;
    threads.from = GetWindowThreadProcessId(from, nullptr);
    threads.to = GetWindowThreadProcessId(to, nullptr);
    if (threads.from != threads.to && !IsHungAppWindow(from) && !IsHungAppWindow(to)) {
        threads.attached = AttachThreadInput(threads.from, threads.to, TRUE) != FALSE;
    }
    SetForegroundWindow(to);
    PauseAtFineResolution(kHandoverPauseMs);
    return threads;
}

void EndHandover(const HandoverThreads& threads) {
    if (threads.attached) {
        AttachThreadInput(threads.from, threads.to, FALSE);
    }
}
