#include "check/which_file.h"

#include "launcher/menu_choice.h"

namespace {

Text SizeInWords(int64_t size) {
    if (size == -1) {
        return "does not exist";
    }
    if (size == -2) {
        return "is a directory";
    }
    return "exists";
}

}  // namespace

MenuChoiceReport ExplainMenuChoice(const Text& imagePath, const Text& programDir,
                                   const MenuFileSystem& files) {
    MenuChoiceReport report;
    const Text appName = AppNameOfImagePath(imagePath);
    report.text = "application name \"" + appName + "\": the file name \"" +
                  PathFilePart(imagePath) + "\" up to its first '.', lowercased\n";
    Text path = MenuFilePathOf(programDir, appName);
    const int64_t size = files.pathSize(path);
    report.text += path + ": " + SizeInWords(size);
    if (FallsBackToDefaultMenu(size)) {
        path = MenuFilePathOf(programDir, kDefaultAppName);
        report.text += ", so the default menu file is used\n" + path + ": " +
                       SizeInWords(files.pathSize(path));
    }
    report.text += "\n";
    report.read = files.canOpen(path);
    if (report.read) {
        report.text += "reads " + path + "\n";
    } else {
        report.text += path + " cannot be opened: the program shows \"File Not Found Error\"\n";
    }
    return report;
}
