/*
 * Builds menu file paths and picks the default menu by size.
 */
#include "launcher/menu_choice.h"

const char kDefaultAppName[] = "default";

Text AppNameOfImagePath(const Text& imagePath) {
    return TextLower(TextField(PathFilePart(imagePath), 1, "."));
}

// Adds no separator, so programDir must end with one.
Text MenuFilePathOf(const Text& programDir, const Text& appName) {
    return programDir + appName + ".pop";
}

bool FallsBackToDefaultMenu(int64_t pathSize) {
    return pathSize == -1;
}
