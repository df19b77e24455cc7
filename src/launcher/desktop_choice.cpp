#include "launcher/desktop_choice.h"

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
    return "";
}

std::unique_ptr<Desktop> OpenChosenDesktop(const SessionFacts& facts,
                                           const std::vector<DesktopEntry>& carried, int& argc,
                                           char**& argv) {
    for (const DesktopKind kind : DesktopsToTry(facts)) {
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
