// PLACEHOLDER: replaced by the real implementation in its own issue.
#include "menu/popup_menu_win32.h"
HMENU BuildPopupMenu(const MenuLineList&) { return nullptr; }
