// Bringing a window to the foreground across threads.
#include "launcher/foreground_handover_win32.h"

#include <mmsystem.h>

namespace {

const DWORD kHandoverPauseMs = 125;

}  // namespace

// With the input of the current foreground thread attached to the target's thread, the system
// lets that thread take the foreground. The pause gives the target time to become active
// before the caller goes on (shows the menu, sends keys); the timer resolution is raised so
// that the pause is 125 ms and not rounded up to the next default tick.
HandoverThreads ForegroundHandover(HWND from, HWND to) {
    HandoverThreads threads;
    threads.from = GetWindowThreadProcessId(from, nullptr);
    threads.to = GetWindowThreadProcessId(to, nullptr);
    if (threads.from != threads.to) {
        AttachThreadInput(threads.from, threads.to, TRUE);
    }
    SetForegroundWindow(to);
    timeBeginPeriod(1);
    Sleep(kHandoverPauseMs);
    timeEndPeriod(1);
    return threads;
}

void EndHandover(const HandoverThreads& threads) {
    if (threads.from != threads.to) {
        AttachThreadInput(threads.from, threads.to, FALSE);
    }
}
