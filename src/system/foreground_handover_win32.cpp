// Bringing a window to the foreground across threads.
#include "system/foreground_handover_win32.h"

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
    TimePeriodFn Begin = nullptr;
    TimePeriodFn End = nullptr;
};

const TimerPeriodApi& TimerPeriod() {
    static const TimerPeriodApi api = [] {
        TimerPeriodApi bound;
        HMODULE winmm = LoadSystemLibrary("winmm.dll");
        bound.Begin = SystemEntryPoint<TimePeriodFn>(winmm, "timeBeginPeriod");
        bound.End = SystemEntryPoint<TimePeriodFn>(winmm, "timeEndPeriod");
        if (bound.Begin == nullptr || bound.End == nullptr) {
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
    if (timer.Begin != nullptr) {
        timer.Begin(kFinestTimerPeriodMs);
    }
    Sleep(ms);
    if (timer.End != nullptr) {
        timer.End(kFinestTimerPeriodMs);
    }
}

}  // namespace

// With the input of the current foreground thread attached to the target's thread, the system
// lets that thread take the foreground. A thread that no longer takes its messages (a hung
// window) is never attached: threads that share an input state wait for each other's
// activation messages, and this program would then hang with it, holding its single-instance
// mutex. The foreground is asked for all the same. The pause gives the target time to become
// active before the caller goes on (shows the menu, sends keys).
HandoverThreads ForegroundHandover(HWND from, HWND to, SetForegroundFn setForeground) {
    HandoverThreads threads;
    threads.From = GetWindowThreadProcessId(from, nullptr);
    threads.To = GetWindowThreadProcessId(to, nullptr);
    if (threads.From != threads.To && !IsHungAppWindow(from) && !IsHungAppWindow(to)) {
        threads.Attached = AttachThreadInput(threads.From, threads.To, TRUE) != FALSE;
    }
    setForeground(to);
    PauseAtFineResolution(kHandoverPauseMs);
    return threads;
}

void EndHandover(const HandoverThreads& threads) {
    if (threads.Attached) {
        AttachThreadInput(threads.From, threads.To, FALSE);
    }
}
