/*
 * Builds the ordered candidate names of menus for a window and tells whether the window's client
 * runs on this machine. Each list builder gathers names from the executable and the window's class
 * or id, adds the default name, and lets UsableNames drop what cannot serve. KWinMenuNames runs
 * the Wayland rules twice and joins the results.
 */
#include "menu/linux_menu_names.h"

#include <algorithm>
#include <initializer_list>

#include "menu/menu_choice.h"

Text MenuNameOfWindowClass(const Text& windowClass) {
    return TextLower(TextField(windowClass, 1, "."));
}

namespace {

// `candidates` in order, less the empty ones, those holding a '/' and those listed already.
std::vector<Text> UsableNames(const std::vector<Text>& candidates) {
    std::vector<Text> names;
    for (const Text& name : candidates) {
        if (!name.empty() && name.find('/') == Text::npos &&
            std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(name);
        }
    }
    return names;
}

}  // namespace

std::vector<Text> LinuxMenuNames(const Text& executablePath, const Text& windowClass) {
    return UsableNames({AppNameOfImagePath(executablePath), MenuNameOfWindowClass(windowClass),
                        Text(kDefaultAppName)});
}

std::vector<Text> WaylandMenuNames(const Text& executablePath, const Text& appId) {
    const Text whole = TextLower(appId);
    // Without a dot, rfind gives npos and adding 1 wraps to 0, so the part is the whole id and
    // UsableNames drops the repeat.
    const Text lastPart = whole.substr(whole.rfind('.') + 1);
    return UsableNames(
        {AppNameOfImagePath(executablePath), whole, lastPart, Text(kDefaultAppName)});
}

std::vector<Text> KWinMenuNames(const Text& executablePath, const Text& desktopFileName,
                                const Text& resourceClass) {
    std::vector<Text> names = WaylandMenuNames(executablePath, desktopFileName);
    names.pop_back();  // "default", which comes last
    // The empty path yields an empty name, which is dropped, so this adds no second executable
    // name.
    for (const Text& name : WaylandMenuNames(Text(), resourceClass)) {
        names.push_back(name);
    }
    return UsableNames(names);
}

bool IsThisMachine(const Text& clientMachine, const Text& hostName) {
    const Text machine = TextLower(clientMachine);
    const Text host = TextLower(hostName);
    if (machine.empty() || machine == "localhost" || machine == host) {
        return true;
    }
    const auto firstLabel = [](const Text& name) { return name.substr(0, name.find('.')); };
    // Two full names with different domains do not match: "pc.a.org" against "pc.b.org" is false.
    return !host.empty() && (firstLabel(machine) == host || firstLabel(host) == machine);
}
