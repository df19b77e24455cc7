// PLACEHOLDER: replaced by the real implementation in its own issue.
#include "launcher/foreground_handover_win32.h"
HandoverThreads ForegroundHandover(HWND, HWND) { return HandoverThreads(); }
void EndHandover(const HandoverThreads&) {}
