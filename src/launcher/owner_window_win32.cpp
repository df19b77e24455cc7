// PLACEHOLDER: replaced by the real implementation in its own issue.
#include "launcher/owner_window_win32.h"
HWND OpenOwnerWindow(const Text&) { return GetDesktopWindow(); }
void CloseOwnerWindow(HWND) {}
UINT WaitOneWindowEvent() { return 0; }
int PresentPopupMenu(const AppContext&) { return 0; }
