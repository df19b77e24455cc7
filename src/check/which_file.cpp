/*
 * Builds a worded account of which menu file an application gets. Both entry points collect lines
 * in a report, settle on one path and hand it to a shared last step, which tries to read that path
 * and sets the report's Read flag. Questions about the disk go through the caller's
 * MenuFileSystem, so both of its functions must be set: calling an empty std::function throws.
 */
#include "check/which_file.h"

#include <string>

#include "menu/line_reader.h"
#include "menu/linux_menu_names.h"
#include "menu/menu_choice.h"

namespace {

// PathSize answers -1 and -2 as special cases; any other value, 0 for an empty file included,
// counts as existing.
Text SizeInWords(int64_t size) {
    if (size == -1) {
        return "does not exist";
    }
    if (size == -2) {
        return "is a directory";
    }
    return "exists";
}

// The last line of a report: what the program does with the file it takes.
void SayWhatIsRead(const Text& path, const MenuFileSystem& files, MenuChoiceReport& report) {
    // Existing and being readable are asked separately, so a path reported as existing can still
    // end here as one that cannot be opened, with Read false.
    const MenuFileRead read = files.ReadFile(path);
    report.Read = read == MenuFileRead::Read;
    switch (read) {
        case MenuFileRead::Read:
            report.Text += "reads " + path + "\n";
            break;
        case MenuFileRead::CannotOpen:
            report.Text += path + " cannot be opened: the program shows \"File Not Found Error\"\n";
            break;
        case MenuFileRead::TooLarge:
            report.Text += path + " is larger than the " +
                           std::to_string(kMenuFileSizeLimit >> 20) +
                           " MiB the program reads: it shows \"File Not Found Error\"\n";
            break;
    }
}

}  // namespace

MenuChoiceReport ExplainMenuChoice(const Text& imagePath, const Text& programDir,
                                   const MenuFileSystem& files) {
    MenuChoiceReport report;
    const Text appName = AppNameOfImagePath(imagePath);
    report.Text = "application name \"" + appName + "\": the file name \"" +
                  PathFilePart(imagePath) + "\" up to its first '.', lowercased\n";
    Text path = MenuFilePathOf(programDir, appName);
    const int64_t size = files.PathSize(path);
    report.Text += path + ": " + SizeInWords(size);
    if (FallsBackToDefaultMenu(size)) {
        // The path itself is replaced, because the read below must try the default file. There is
        // no second fallback: a missing default is reported and still goes to the read.
        path = MenuFilePathOf(programDir, kDefaultAppName);
        report.Text += ", so the default menu file is used\n" + path + ": " +
                       SizeInWords(files.PathSize(path));
    }
    report.Text += "\n";
    SayWhatIsRead(path, files, report);
    return report;
}

MenuChoiceReport ExplainLinuxMenuChoice(const Text& executablePath, const Text& windowClass,
                                        const Text& menuFolder, const MenuFileSystem& files) {
    MenuChoiceReport report;
    if (!executablePath.empty()) {
        report.Text += "application name \"" + AppNameOfImagePath(executablePath) +
                       "\": the file name \"" + PathFilePart(executablePath) +
                       "\" up to its first '.', lowercased\n";
    }
    if (!windowClass.empty()) {
        report.Text += "window class \"" + windowClass + "\": the name \"" +
                       MenuNameOfWindowClass(windowClass) +
                       "\", the class up to its first '.', lowercased\n";
    }
    const std::vector<Text> names = LinuxMenuNames(executablePath, windowClass);
    const MenuFileChoice choice = ChooseMenuFile(menuFolder, names, files.PathSize);
    for (const Text& name : names) {
        const Text path = MenuFilePathOf(menuFolder, name);
        report.Text += path + ": " + SizeInWords(files.PathSize(path));
        // Names are listed up to the chosen one. The match is by text, so choice.Path must be
        // spelled just as MenuFilePathOf builds it, or the loop would run on and announce a next
        // name even after the last.
        if (path == choice.Path) {
            report.Text += "\n";
            break;
        }
        report.Text += ", so the next name is tried\n";
    }
    SayWhatIsRead(choice.Path, files, report);
    return report;
}
