// PLACEHOLDER: replaced by the real implementation in its own issue.
#include "actions/send_key_script_win32.h"
short LayoutKeyOfChar(int) { return -1; }
bool SendKeyScript(HWND, const Text&, const Text&) { return false; }
