// What Quickpick's GNOME Shell extension (gnome-shell/) answers and is handed, as plain data:
// the window in front and the pointer, the menu's entries, and the rules read off them (which
// paste shortcut the window takes, which modifiers are still held). The bus calls are
// system/gnome_shell_gio.h's.
#pragma once

#include <cstdint>
#include <vector>

#include "menu/menu_shape.h"
#include "text/text.h"

// The extension's name on the session bus, its object and interface, and its uuid (what
// `gnome-extensions enable` takes).
extern const char kGnomeShellService[];
extern const char kGnomeShellObject[];
extern const char kGnomeShellInterface[];
extern const char kGnomeShellExtensionUuid[];

// The window in front (its WM_CLASS class or Wayland app id as the shell reports it, its
// GTK application id, its process; "" and 0 where unknown), the pointer, and the modifier
// state as Clutter reports it (Clutter.ModifierType bits), and the keymap's active layout.
struct GnomeFront {
    Text WmClass;
    Text AppId;
    uint32_t Pid = 0;
    int PointerX = 0;
    int PointerY = 0;
    uint32_t Modifiers = 0;
    uint32_t Layout = 0;
};

// True when any of the window in front is known.
bool GnomeFrontKnown(const GnomeFront& front);

// Caps Lock's bit among the modifiers.
bool CapsLockIsOn(uint32_t modifiers);

// True while the modifiers say a key is held that would turn typed keys into shortcuts or
// change their level: Shift, Ctrl, Alt, Super, Hyper, Meta, the level-3 and level-5 shifts.
// Caps Lock and Num Lock (locks, not keys held) do not count.
//   Control -> true; Lock | Mod2 -> false; Mod4 (Super) -> true
bool GnomeModifiersHeld(uint32_t modifiers);

// One entry of the menu as the extension builds it: kind (0 item, 1 separator, 2 submenu),
// the menu it goes in (0 the top one; the k-th submenu entry makes menu k), the item's
// command id (0 for the others), the text shown, the same as Pango markup with the access
// key underlined, and the access key (one character as UTF-8, "" for none).
struct GnomeMenuEntry {
    uint32_t Kind = 0;
    int Menu = 0;
    int CommandId = 0;
    Text Shown;
    Text Markup;
    Text AccessKey;
};

// The entries of the menu `steps` shapes, labels parsed as every menu shows them
// (menu/menu_label.h).
//   {Item menu 0 id 3 "&Open"} -> {0, 0, 3, "Open", "<u>O</u>pen", "O"};
//   {Item "R&&D <&x>"} -> {..., "R&D <x>", "R&amp;D &lt;<u>x</u>&gt;", "x"};
//   {Separator} -> {1, 0, 0, "", "", ""}
std::vector<GnomeMenuEntry> GnomeMenuEntries(const std::vector<MenuStep>& steps);

// True when the window pastes with Ctrl+Shift+V rather than Ctrl+V: the terminals, where
// Ctrl+V is a character of its own. Known by the WM_CLASS class or the app id, ignoring case.
//   ("gnome-terminal-server", "org.gnome.Terminal") -> true; ("", "org.gnome.Console") ->
//   true; ("gedit", "org.gnome.gedit") -> false
bool PastesWithShift(const Text& wmClass, const Text& appId);

// The message shown when the extension is not there (not installed, or not enabled).
Text GnomeExtensionMissingMessage();

// The message shown when the extension refuses this program, installed at `ownPath`.
Text GnomeCallerRefusedMessage(const Text& ownPath);
