// PLACEHOLDER: replaced by the real implementation in its own issue.
#include "system/message_box_win32.h"
int ShowMessage(const Text&, const Text&) { return 0; }
HWND OwnForegroundWindow() { return nullptr; }
void DisableThreadWindows() {}
void ReenableThreadWindows() {}
