#include "menu/linux_menu_names.h"

#include <algorithm>

#include "menu/menu_choice.h"

Text MenuNameOfWindowClass(const Text& windowClass) {
    return TextLower(TextField(windowClass, 1, "."));
}

std::vector<Text> LinuxMenuNames(const Text& executablePath, const Text& windowClass) {
    std::vector<Text> names;
    for (const Text& name : {AppNameOfImagePath(executablePath), MenuNameOfWindowClass(windowClass),
                             Text(kDefaultAppName)}) {
        if (!name.empty() && name.find('/') == Text::npos &&
            std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(name);
        }
    }
    return names;
}

bool IsThisMachine(const Text& clientMachine, const Text& hostName) {
    const Text machine = TextLower(clientMachine);
    const Text host = TextLower(hostName);
    if (machine.empty() || machine == "localhost" || machine == host) {
        return true;
    }
    const auto firstLabel = [](const Text& name) { return name.substr(0, name.find('.')); };
    return !host.empty() && (firstLabel(machine) == host || firstLabel(host) == machine);
}
