// What opens a document, an address or the menu file when the desktop names no default
// application for it: the choices xdg-open makes on a desktop without mime data (no
// mimeinfo.cache, no mimeapps.list), as pure decisions over facts the GIO shell gathers.
#pragma once

#include <functional>
#include <vector>

#include "text/text.h"

// An application as its desktop file describes it.
struct InstalledApplication {
    Text DesktopId;           // "org.xfce.mousepad.desktop"
    Text DesktopFile;         // where that file lies: "/usr/share/applications/org.xfce...."
    std::vector<Text> Types;  // its MimeType= list: {"text/plain", "x-scheme-handler/https"}
};

// Whether content of `type` is also of `supertype` (GIO: g_content_type_is_a).
using IsContentTypeA = std::function<bool(const Text& type, const Text& supertype)>;

// The desktop ids of the applications that list `contentType`, best first. An application that
// lists the type itself comes before one that lists only a type it belongs to (text/x-csrc is
// text/plain), and of those the one that lists the nearer type first; then the application
// whose desktop file lies in the earlier of `dataFolders` (the user's data folder first, then
// the system's, each holding "applications/"); then by id. application/octet-stream, which
// every file belongs to, counts only for a file of that very type.
// "text/x-csrc", {mousepad: text/plain, hexed: application/octet-stream, cview: text/x-csrc}
//   -> {"cview.desktop", "mousepad.desktop"}
std::vector<Text> HandlersOfType(const Text& contentType,
                                 const std::vector<InstalledApplication>& applications,
                                 const std::vector<Text>& dataFolders, const IsContentTypeA& isA);

// The content type whose handlers open an address with a scheme: "x-scheme-handler/" and the
// scheme in lower case; "" for a text that does not begin with a scheme and ':'.
// "HTTPS://debian.org/" -> "x-scheme-handler/https"; "/home/sam/a:b" -> ""
Text SchemeHandlerType(const Text& address);

// A command to try, and the words of it that must name programs that can be started.
struct FallbackCommand {
    std::vector<Text> Words;
    std::vector<Text> Programs;
};

// The web browsers to try, in turn, for `address`; none for an address that is not http: or
// https:. First each entry of `browserVariable` ($BROWSER: entries split at ':', each split
// into words as a launch text is), where "%s" stands for the address and "%%" for '%' (the
// address goes last when no word holds "%s"); then x-www-browser; then a few browsers by name.
// "", "https://debian.org/" -> {x-www-browser URL}, {firefox-esr URL}, {firefox URL}, ...
// "w3m:links -g %s" -> {w3m URL}, {links -g URL}, {x-www-browser URL}, ...
std::vector<FallbackCommand> BrowserCommands(const Text& browserVariable, const Text& address);

// The terminal editors to try, in turn, for the menu file `path`, each inside
// x-terminal-emulator: the editor of `visual` ($VISUAL) or, when that is blank, of `editor`
// ($EDITOR), then sensible-editor, which goes on to Debian's choice of editor.
// "", "nano -w", "/p.pop" -> {x-terminal-emulator -e nano -w /p.pop},
//                            {x-terminal-emulator -e sensible-editor /p.pop}
std::vector<FallbackCommand> EditorCommands(const Text& visual, const Text& editor,
                                            const Text& path);
