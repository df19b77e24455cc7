// Which menu names serve a window on the Linux desktop, best first.
#pragma once

#include <vector>

#include "text/text.h"

// The menu name of a window class: the class up to its first '.', lowercased, as an
// application's name is made from its file name.  "Gnome-terminal" -> "gnome-terminal";
// "Org.Example.Tool" -> "org"; "" -> ""
Text MenuNameOfWindowClass(const Text& windowClass);

// The candidate names for the window of executable `executablePath` with WM_CLASS class
// `windowClass`: the application's name (the executable's, as on Windows), then the class's,
// then "default"; a name that is empty, already listed or holds a '/' (it would name a file
// outside the menu folder, or none) is left out, so the list ends in "default" and holds it
// once. Interpreted programs and terminals that share an executable get
// menus of their own through their class.
// ("/usr/bin/python3.11", "Meld") -> {"python3", "meld", "default"};
// ("/usr/bin/mousepad", "Mousepad") -> {"mousepad", "default"}; ("", "") -> {"default"}
std::vector<Text> LinuxMenuNames(const Text& executablePath, const Text& windowClass);

// True when a window's WM_CLIENT_MACHINE `clientMachine` names this machine, whose host name
// is `hostName`: the same name, or one is the other's first label (a short name against a
// full one), ignoring case; an empty machine (the window does not say) and "localhost" are
// this machine too. A window of another machine (ssh -X) belongs to a process the local
// system does not know: the X server reports the local ssh as its client.
// ("pc", "pc") -> true; ("pc.example.org", "pc") -> true; ("server", "pc") -> false
bool IsThisMachine(const Text& clientMachine, const Text& hostName);

// The candidate names for a Wayland window of executable `executablePath` (empty when its
// process is not known) with application id `appId`: the application's name, then the app id
// lowercased whole, then its last dot-separated part lowercased, then "default"; left out as
// in LinuxMenuNames. An app id is often a reversed domain name, whose last part is the
// program's own short name.
// ("/usr/bin/gnome-text-editor", "org.gnome.TextEditor") ->
//   {"gnome-text-editor", "org.gnome.texteditor", "texteditor", "default"};
// ("", "foot") -> {"foot", "default"}; ("", "") -> {"default"}
std::vector<Text> WaylandMenuNames(const Text& executablePath, const Text& appId);

// The candidate names for a KWin window of executable `executablePath` whose desktop file
// name is `desktopFileName` and whose resource class is `resourceClass` (either empty when
// KWin does not know it): the application's name, then the names WaylandMenuNames makes of
// the desktop file name as an app id, then those of the resource class, then "default"; each
// once. KWin gives Wayland windows the app id as both, X11 windows their WM_CLASS class.
// ("/usr/bin/kate", "org.kde.kate", "kate") -> {"kate", "org.kde.kate", "default"};
// ("", "", "Sink") -> {"sink", "default"}
std::vector<Text> KWinMenuNames(const Text& executablePath, const Text& desktopFileName,
                                const Text& resourceClass);
