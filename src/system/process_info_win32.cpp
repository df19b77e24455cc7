// PLACEHOLDER: replaced by the real implementation in its own issue.
#include "system/process_info_win32.h"
void BindProcessApi() {}
void ReleaseProcessApi() {}
Text ImagePathOfWindow(HWND) { return Text(); }
Text ModulePathOfWindow(HWND) { return Text(); }
