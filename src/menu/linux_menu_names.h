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
// then "default"; a name that is empty or already listed is left out, so the list ends in
// "default" and holds it once. Interpreted programs and terminals that share an executable get
// menus of their own through their class.
// ("/usr/bin/python3.11", "Meld") -> {"python3", "meld", "default"};
// ("/usr/bin/mousepad", "Mousepad") -> {"mousepad", "default"}; ("", "") -> {"default"}
std::vector<Text> LinuxMenuNames(const Text& executablePath, const Text& windowClass);
