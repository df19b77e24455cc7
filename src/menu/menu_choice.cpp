/*
 * Turns an executable's path into a menu name and picks the menu file from a list of candidate
 * names, leaving the file system query to the caller's function.
 */
#include "menu/menu_choice.h"

const char kDefaultAppName[] = "default";

Text AppNameOfImagePath(const Text& imagePath) {
    // Taking the file part first keeps dots in folder names from cutting the name:
    // "d:\my.apps\tool.exe" gives "tool".
    return TextLower(TextField(PathFilePart(imagePath), 1, "."));
}

Text MenuFilePathOf(const Text& programDir, const Text& appName) {
    return programDir + appName + ".pop";
}

bool FallsBackToDefaultMenu(int64_t pathSize) {
    return pathSize == -1;
}

MenuFileChoice ChooseMenuFile(const Text& programDir, const std::vector<Text>& candidateNames,
                              const std::function<int64_t(const Text& path)>& pathSize) {
    MenuFileChoice choice;
    for (size_t index = 0; index < candidateNames.size(); ++index) {
        choice.AppName = candidateNames[index];
        choice.Path = MenuFilePathOf(programDir, choice.AppName);
        if (index + 1 == candidateNames.size() || !FallsBackToDefaultMenu(pathSize(choice.Path))) {
            break;
        }
    }
    return choice;
}
