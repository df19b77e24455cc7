/*
 * Turns what the session offers into a desktop in two separate steps. OpenChosenDesktop walks the
 * kinds from DesktopsToTry and opens the first carried entry that succeeds. WaylandFlavourOf then
 * serves the Wayland entry's opener, sorting compositors by listed interfaces and bus names.
 * Nothing here keeps state between calls.
 */
#include "launcher/desktop_choice.h"

#include <algorithm>

std::vector<DesktopKind> DesktopsToTry(const SessionFacts& facts) {
    std::vector<DesktopKind> kinds;
    if (!facts.WaylandDisplay.empty()) {
        kinds.push_back(DesktopKind::Wayland);
    }
    if (!facts.X11Display.empty()) {
        kinds.push_back(DesktopKind::X11);
    }
    return kinds;
}

const char* DesktopName(DesktopKind kind) {
    switch (kind) {
        case DesktopKind::Wayland:
            return "Wayland";
        case DesktopKind::X11:
            return "X11";
    }
    // Reached only by a value outside the enumerators; callers get an empty string, not null.
    return "";
}

const char* const kWlrootsGlobals[3] = {"zwlr_layer_shell_v1", "zwlr_foreign_toplevel_manager_v1",
                                        "zwp_virtual_keyboard_manager_v1"};

// The layer shell must stay first: WaylandFlavourOf tests that entry alone before it asks for fake
// input.
const char* const kKWinGlobals[2] = {"zwlr_layer_shell_v1", "org_kde_kwin_fake_input"};

const char kMutterGlobal[] = "gtk_shell1";

namespace {

bool ListsAll(const std::vector<Text>& interfaces, const char* const* first,
              const char* const* last) {
    return std::all_of(first, last, [&](const char* needed) {
        return std::find(interfaces.begin(), interfaces.end(), needed) != interfaces.end();
    });
}

}  // namespace

WaylandFlavour WaylandFlavourOf(const std::vector<Text>& interfaces, const CompositorOnBus& bus) {
    // Tested before the bus is looked at, so a call with the default bus can only give Wlroots or
    // None.
    if (ListsAll(interfaces, std::begin(kWlrootsGlobals), std::end(kWlrootsGlobals))) {
        return WaylandFlavour::Wlroots;
    }
    if (!bus.KWin || !ListsAll(interfaces, kKWinGlobals, kKWinGlobals + 1)) {
        const char* const mutter[] = {kMutterGlobal};
        return bus.GnomeShell && ListsAll(interfaces, std::begin(mutter), std::end(mutter))
                   ? WaylandFlavour::GnomeShell
                   : WaylandFlavour::None;
    }
    // KWin and its layer shell are certain by now, so only fake input can be lacking.
    return ListsAll(interfaces, std::begin(kKWinGlobals), std::end(kKWinGlobals))
               ? WaylandFlavour::KWin
               : WaylandFlavour::KWinWithoutFakeInput;
}

std::unique_ptr<Desktop> OpenChosenDesktop(const SessionFacts& facts,
                                           const std::vector<DesktopEntry>& carried, int& argc,
                                           char**& argv) {
    for (const DesktopKind kind : DesktopsToTry(facts)) {
        // Several entries of one kind are tried in the order carried.
        for (const DesktopEntry& entry : carried) {
            if (entry.Kind != kind) {
                continue;
            }
            std::unique_ptr<Desktop> desktop = entry.Open(argc, argv);
            if (desktop != nullptr) {
                return desktop;
            }
        }
    }
    return nullptr;
}
