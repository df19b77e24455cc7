/*
 * Translates between the program's own data and the plain values exchanged with the GNOME Shell
 * extension, without making a bus call itself. One part reads a reported front window: whether it
 * is known at all, which modifier bits are held, and whether its names belong to a terminal.
 * Another flattens the menu's steps into entries with ready-made markup, and the last builds the
 * messages for a missing or refusing extension. The functions keep no state, so they can be called
 * in any order.
 */
#include "system/gnome_shell_front.h"

#include <algorithm>

#include "menu/menu_label.h"

const char kGnomeShellService[] = "org.quickpick.Shell";
const char kGnomeShellObject[] = "/org/quickpick/Shell";
const char kGnomeShellInterface[] = "org.quickpick.Shell1";
const char kGnomeShellExtensionUuid[] = "quickpick@quickpick.org";

namespace {

// Clutter.ModifierType.
const uint32_t kShift = 1u << 0;
// Kept out of kHeld below, because a lock that stays on would otherwise look like a key that is
// never released.
const uint32_t kLock = 1u << 1;
const uint32_t kControl = 1u << 2;
const uint32_t kMod1 = 1u << 3;  // Alt
const uint32_t kMod3 = 1u << 5;  // level 5
const uint32_t kMod4 = 1u << 6;  // Super
const uint32_t kMod5 = 1u << 7;  // level 3 (AltGr)
const uint32_t kSuper = 1u << 26;
const uint32_t kHyper = 1u << 27;
const uint32_t kMeta = 1u << 28;

// Super is covered by two bits, kMod4 and kSuper, and either one is enough. With Control and Lock
// set the state is 4 + 2 = 6, of which the mask keeps 4, so a key counts as held; Lock alone
// leaves 0.
const uint32_t kHeld = kShift | kControl | kMod1 | kMod3 | kMod4 | kMod5 | kSuper | kHyper | kMeta;

// Window classes and app ids (lowercased) of terminals.
const char* const kTerminals[] = {"gnome-terminal-server",
                                  "gnome-terminal",
                                  "org.gnome.terminal",
                                  "org.gnome.console",
                                  "kgx",
                                  "org.gnome.ptyxis",
                                  "ptyxis",
                                  "xterm",
                                  "uxterm",
                                  "foot",
                                  "footclient",
                                  "kitty",
                                  "alacritty",
                                  "org.wezfurlong.wezterm",
                                  "wezterm",
                                  "tilix",
                                  "com.gexperts.tilix",
                                  "terminator",
                                  "konsole",
                                  "org.kde.konsole",
                                  "xfce4-terminal",
                                  "mate-terminal",
                                  "lxterminal",
                                  "urxvt",
                                  "rxvt",
                                  "terminology",
                                  "st",
                                  "st-256color",
                                  "blackbox",
                                  "com.raggesilver.blackbox",
                                  "io.elementary.terminal"};

// Compares whole names, since a short entry such as "st" would be found inside many unrelated
// ones. Only the argument is lowercased, so a new table entry must be written in lower case or it
// never matches.
bool IsTerminalName(const Text& name) {
    if (name.empty()) {
        return false;
    }
    const Text lowered = TextLower(name);
    return std::any_of(std::begin(kTerminals), std::end(kTerminals),
                       [&](const char* terminal) { return lowered == terminal; });
}

// `text` as Pango markup shows it.
Text EscapedForMarkup(const Text& text) {
    Text escaped;
    // One pass over the source text, so the ampersand that begins a replacement is not escaped
    // again. The five special characters are ASCII, and the bytes of a longer UTF-8 character pass
    // through unchanged.
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&apos;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

}  // namespace

bool GnomeFrontKnown(const GnomeFront& front) {
    // Pointer, modifiers and layout do not count: a report that fills only those still leaves the
    // window unknown.
    return !front.WmClass.empty() || !front.AppId.empty() || front.Pid != 0;
}

bool CapsLockIsOn(uint32_t modifiers) {
    return (modifiers & kLock) != 0;
}

bool GnomeModifiersHeld(uint32_t modifiers) {
    return (modifiers & kHeld) != 0;
}

std::vector<GnomeMenuEntry> GnomeMenuEntries(const std::vector<MenuStep>& steps) {
    std::vector<GnomeMenuEntry> entries;
    entries.reserve(steps.size());
    // Makes one entry for each step, in the same order; the order carries meaning, because
    // submenus are numbered by their place among the submenu entries.
    for (const MenuStep& step : steps) {
        GnomeMenuEntry entry;
        entry.Menu = step.Menu;
        switch (step.Kind) {
            case MenuStepKind::Separator:
                // Shown, Markup, AccessKey and CommandId keep their empty defaults.
                entry.Kind = 1;
                break;
            case MenuStepKind::Item:
            case MenuStepKind::Submenu: {
                entry.Kind = step.Kind == MenuStepKind::Item ? 0 : 2;
                entry.CommandId = step.Kind == MenuStepKind::Item ? step.CommandId : 0;
                const LabelParts parts = ParseMenuLabel(step.Text);
                entry.Shown = parts.Shown;
                // The access key is given as a position and size within the shown text, after the
                // label's marks are resolved: for "R&D <x>" the position is 5 and the size 1,
                // which cuts out "x".
                entry.AccessKey = parts.Shown.substr(parts.AccessKey, parts.AccessKeySize);
                // The three pieces are cut from the plain text first and escaped one by one,
                // because escaping shifts positions: in the escaped form of "R&D <x>", position 5
                // is the semicolon that ends the escaped ampersand.
                entry.Markup =
                    EscapedForMarkup(parts.Shown.substr(0, parts.AccessKey)) + "<u>" +
                    EscapedForMarkup(entry.AccessKey) + "</u>" +
                    EscapedForMarkup(parts.Shown.substr(parts.AccessKey + parts.AccessKeySize));
                // A label without an access key would otherwise carry an empty underline element
                // in its markup.
                if (entry.AccessKey.empty()) {
                    entry.Markup = EscapedForMarkup(parts.Shown);
                }
                break;
            }
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

bool PastesWithShift(const Text& wmClass, const Text& appId) {
    // One matching name is enough, and an empty name never matches, so a window with neither name
    // is treated as one that pastes with plain Ctrl+V.
    return IsTerminalName(wmClass) || IsTerminalName(appId);
}

Text GnomeExtensionMissingMessage() {
    // The first literal is made a Text because two character arrays cannot be joined with +.
    return Text(
               "Quickpick needs its GNOME Shell extension, which is not turned on.\n\n"
               "Turn it on with the Extensions application, or in a terminal:\n\n"
               "    gnome-extensions enable ") +
           kGnomeShellExtensionUuid +
           "\n\nthen log out and log in again: on Wayland, GNOME Shell reads a newly installed "
           "extension only when it starts (on X11, Alt+F2 and r restarts it).";
}

Text GnomeCallerRefusedMessage(const Text& ownPath) {
    return "Quickpick's GNOME Shell extension answers only the installed program, "
           "/usr/lib/quickpick/quickpick, not " +
           (ownPath.empty() ? Text("this one") : ownPath) +
           ". Start Quickpick with the quickpick command of the Debian package.";
}
