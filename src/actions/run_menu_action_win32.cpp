// PLACEHOLDER: replaced by the real implementation in its own issue.
#include "actions/run_menu_action_win32.h"
void RunMenuAction(const AppContext&, int) {}
