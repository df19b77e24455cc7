// The Win32 popup menu: the shape of the menu lines replayed with CreatePopupMenu, CreateMenu
// and AppendMenuW, so that a label shows every character of its UTF-8 text.
#include "menu/popup_menu_win32.h"

#include <vector>

#include "menu/menu_shape.h"
#include "text/wide_win32.h"

namespace {

// Separators carry this identifier; no choice can return it.
const UINT_PTR kSeparatorId = 0xFFFFFFFF;

}  // namespace

// Menu k of the shape is menus[k]: 0 is the popup menu, and each Submenu step makes the next
// one. Texts go to AppendMenuW as they stand once widened, so "&" marks the access key. A failed
// append loses only its own entry; a submenu that could not be made is not appended, and the
// entries meant for it are lost with it, because appends to a null menu fail.
HMENU BuildPopupMenuOfShape(const std::vector<MenuStep>& shape) {
    std::vector<HMENU> menus{CreatePopupMenu()};
    for (const MenuStep& step : shape) {
        HMENU parent = menus[static_cast<size_t>(step.Menu)];
        switch (step.Kind) {
            case MenuStepKind::Separator:
                AppendMenuW(parent, MF_SEPARATOR, kSeparatorId, nullptr);
                break;
            case MenuStepKind::Submenu: {
                HMENU submenu = CreateMenu();
                if (submenu != nullptr) {
                    AppendMenuW(parent, MF_POPUP, reinterpret_cast<UINT_PTR>(submenu),
                                Widen(step.Text).c_str());
                }
                menus.push_back(submenu);
                break;
            }
            case MenuStepKind::Item:
                AppendMenuW(parent, MF_STRING, static_cast<UINT_PTR>(step.CommandId),
                            Widen(step.Text).c_str());
                break;
        }
    }
    return menus[0];
}

HMENU BuildPopupMenu(const MenuLineList& lines) {
    return BuildPopupMenuOfShape(ShapePopupMenu(lines));
}
