// PLACEHOLDER: replaced by the real implementation in its own issue.
#include "menu/menu_shape.h"
std::vector<MenuStep> ShapePopupMenu(const MenuLineList&) { return {}; }
