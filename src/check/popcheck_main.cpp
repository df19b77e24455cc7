// popcheck: what a menu file will do, and every mistake in it, before it is used.
// The only file of the checker that prints; every decision comes from the functions the
// program itself calls.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "actions/menu_action.h"
#include "check/builtin_layouts.h"
#include "check/console.h"
#include "check/diagnostics.h"
#include "check/key_names.h"
#include "check/menu_check.h"
#include "check/menu_source.h"
#include "check/menu_tree.h"
#include "check/which_file.h"
#include "menu/menu_file.h"
#include "quickpick_version.h"
#include "system/desktop_paths.h"

namespace {

// Kept apart from 0, 1 and 2, which report on the menu files themselves.
const int kExitUsage = 3;

// Always valid UTF-8, whatever bytes of the file the text quotes; the streams are binary
// (PrepareConsole), so "\n" stays one byte.
void PrintOut(const Text& text) {
    WriteOut(ShownAsUtf8(text));
}

// Usage errors go to the error stream, so redirected findings stay free of them.
void PrintError(const Text& text) {
    WriteError(ShownAsUtf8(text));
}

const char kUsage[] =
    "usage: popcheck [--quiet] [--all] FILE... check menu files ('-' reads standard input)\n"
    "       popcheck --tree FILE...            the menu as it will look, and what each entry does\n"
    "       popcheck --keys SCRIPT|FILE:LINE [--layout us|de|fr|ru]\n"
    "                                          the key events a keystroke script becomes\n"
    "       popcheck --which EXE [--class CLASS] [--dir DIR]\n"
    "                                          which menu file the program reads for EXE\n"
    "                                          (and, on Linux, a window of class CLASS)\n"
    "       --platform windows|linux           the rules of that edition (default: this system's)\n"
    "       popcheck --version | --help\n"
    "exit status: 0 nothing but notes, 1 warnings, 2 errors or a file that cannot be read,\n"
    "3 a wrong command line. Every code is explained in docs/checks.md.\n";

// What one run does. Check needs no option of its own; the other three are chosen by --tree,
// --keys and --which.
enum class Mode { Check, Tree, Keys, Which };

// The parsed command line. The member Mode hides the enum of the same name inside the struct,
// hence the leading `::`. HasDir and HasClass tell an option given with an empty value from one
// not given at all. Platform is compared with "linux" where it matters, and any other value takes
// the Windows rules.
struct Options {
    ::Mode Mode = ::Mode::Check;
    bool Quiet = false;
    bool All = false;
    Text Keys;
    Text Layout;
    Text Which;
    Text Dir;
    bool HasDir = false;
    Text Platform = NativePlatformName();
    Text WindowClass;
    bool HasClass = false;
    std::vector<Text> Files;
};

// Prints the message with the usage text and hands back the status, so callers can report and
// leave in one return statement.
int UsageError(const Text& message) {
    PrintError("popcheck: " + message + "\n" + kUsage);
    return kExitUsage;
}

Text ShownName(const Text& path) {
    return path == "-" ? "<stdin>" : path;
}

// Parses the arguments; returns 0, or the exit status of a wrong command line.
int ParseOptions(const std::vector<Text>& arguments, Options& options, bool& help, bool& version) {
    bool modeGiven = false;
    bool onlyFiles = false;
    // Returns false when a different mode was chosen before. Naming the same mode again is no
    // clash: "--tree --tree" passes, "--tree --keys x" does not.
    auto setMode = [&](Mode mode) {
        const bool clash = modeGiven && options.Mode != mode;
        options.Mode = mode;
        modeGiven = true;
        return !clash;
    };
    for (size_t i = 0; i < arguments.size(); ++i) {
        const Text& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        // A lone "-" is a file name here, meaning standard input, and so is an empty argument.
        // After "--" everything is a file, even "--tree".
        if (onlyFiles || argument == "-" || TextLeft(argument, 1) != "-") {
            options.Files.push_back(argument);
        } else if (argument == "--") {
            onlyFiles = true;
        } else if (argument == "--help" || argument == "-h") {
            help = true;
        } else if (argument == "--version") {
            version = true;
        } else if (argument == "--quiet" || argument == "-q") {
            options.Quiet = true;
        } else if (argument == "--all") {
            options.All = true;
        } else if (argument == "--tree") {
            if (!setMode(Mode::Tree)) {
                return UsageError("--tree, --keys and --which go alone");
            }
        } else if (argument == "--keys" || argument == "--which" || argument == "--layout" ||
                   argument == "--dir" || argument == "--platform" || argument == "--class") {
            if (!hasValue) {
                return UsageError(argument + " wants a value");
            }
            // The value is taken whatever it looks like, so "--keys -x" uses "-x" as the script.
            // Advancing `i` keeps it from being read again as an option or a file.
            const Text& value = arguments[++i];
            if (argument == "--layout") {
                options.Layout = value;
            } else if (argument == "--platform") {
                if (value != "windows" && value != "linux") {
                    return UsageError("--platform is windows or linux");
                }
                options.Platform = value;
            } else if (argument == "--class") {
                options.WindowClass = value;
                options.HasClass = true;
            } else if (argument == "--dir") {
                options.Dir = value;
                // The mode is set inside this condition: --keys and --which both reach it, and the
                // branches below run when there was no clash.
                options.HasDir = true;
            } else if (!setMode(argument == "--keys" ? Mode::Keys : Mode::Which)) {
                return UsageError("--tree, --keys and --which go alone");
            } else if (argument == "--keys") {
                options.Keys = value;
            } else {
                options.Which = value;
            }
        } else {
            return UsageError("unknown option '" + argument + "'");
        }
    }
    return 0;
}

// The file as the program reads it, or false after the finding that says it cannot be read.
bool ReadSourceOrSay(const Text& path, MenuSource& source) {
    Text bytes;
    if (ReadInputFile(path, bytes)) {
        // The bytes are moved into the source, so `bytes` must not be used after this.
        source = ReadMenuSource(std::move(bytes));
        return true;
    }
    PrintOut(FormatDiagnostic(ShownName(path), Diagnose<Check::FileUnreadable>(0, 0), false));
    return false;
}

// True when the program reads the file; false after the finding that says it refuses it.
bool SayRefused(const Text& path, const MenuSource& source) {
    if (source.Read) {
        return true;
    }
    for (const Diagnostic& diagnostic : CheckMenuSource(source, CheckOptions{})) {
        PrintOut(FormatDiagnostic(ShownName(path), diagnostic, false));
    }
    return false;
}

// Checks the files one by one and returns the worst status among them. A file that cannot be read
// counts as 2 and does not stop the rest. SayRefused is not called, since CheckMenuSource reports
// a refusal itself.
int CheckFiles(const Options& options) {
    int status = 0;
    for (const Text& path : options.Files) {
        MenuSource source;
        if (!ReadSourceOrSay(path, source)) {
            status = 2;
            continue;
        }
        CheckOptions checkOptions;
        checkOptions.All = options.All;
        checkOptions.Launches =
            options.Platform == "linux" ? LaunchRules::Linux : LaunchRules::Windows;
        const std::vector<Diagnostic> found = CheckMenuSource(source, checkOptions);
        Text out;
        for (const Diagnostic& diagnostic : found) {
            if (!options.Quiet || RowOf(diagnostic.Check).Severity != Severity::Note) {
                out += FormatDiagnostic(ShownName(path), diagnostic, !options.Quiet);
            }
        }
        PrintOut(out);
        // Taken from all findings, not from those printed, so --quiet leaves the exit status as it
        // is. Statuses grow with severity, which lets max pick the worst: 1 then 0 stays 1.
        status = std::max(status, ExitStatusOf(found));
    }
    return status;
}

int ShowTrees(const Options& options) {
    int status = 0;
    for (const Text& path : options.Files) {
        MenuSource source;
        // The order matters: SayRefused looks at a source that ReadSourceOrSay has filled. Either
        // failure has printed its finding by now, so the loop just records 2 and goes on.
        if (!ReadSourceOrSay(path, source) || !SayRefused(path, source)) {
            status = 2;
            continue;
        }
        if (options.Platform == "linux") {
            PrintOut(MenuTreeText(source, ShownName(path), path, FindLinuxProgramFromHere,
                                  LaunchRules::Linux));
        } else {
            PrintOut(MenuTreeText(source, ShownName(path), path, FindProgramFromHere,
                                  LaunchRules::Windows));
        }
    }
    return status;
}

// "menu.pop:12" -> true, "menu.pop", 12 when menu.pop can be read; a script otherwise.
bool SplitFileAndLine(const Text& argument, Text& path, int& line, Text& bytes) {
    const size_t colon = argument.rfind(':');
    // The tail must be one to eight digits, as the limit of 9 includes the colon; that keeps the
    // number within an int for atoi. "menu.pop:12" has its colon at 8 and size 11, so 3 passes. A
    // script such as "a:b" fails on its letter.
    if (colon == Text::npos || colon == 0 || colon + 1 == argument.size() ||
        argument.find_first_not_of("0123456789", colon + 1) != Text::npos ||
        argument.size() - colon > 9) {
        return false;
    }
    // `path` and `line` are set even when the read then fails, so they mean something to the
    // caller only after a true result.
    path = argument.substr(0, colon);
    line = std::atoi(argument.c_str() + colon + 1);
    return ReadInputFile(path, bytes);
}

// Prints the key events of a script, given directly or taken from a line of a menu file. The
// layout is settled first, so a wrong layout name ends the run before a file is opened. Text that
// looks like FILE:LINE but names no readable file is translated as a script.
int ShowKeys(const Options& options) {
    KeyLayout layout;
    if (!options.Layout.empty()) {
        if (!BuiltInKeyLayout(options.Layout, layout)) {
            return UsageError("no built-in layout '" + options.Layout + "' (there are " +
                              BuiltInKeyLayoutNames() + ")");
        }
    } else if (!CurrentKeyLayout(layout)) {
        BuiltInKeyLayout("us", layout);
    }

    Text script = options.Keys;
    Text path;
    int lineNumber = 0;
    Text bytes;
    if (SplitFileAndLine(options.Keys, path, lineNumber, bytes)) {
        const MenuSource source = ReadMenuSource(std::move(bytes));
        if (!SayRefused(path, source)) {
            return 2;
        }
        bool found = false;
        for (size_t i = 0; i < source.Lines.size() && !found; ++i) {
            if (PositionInLine(source, i, 0).Line != lineNumber) {
                continue;
            }
            found = true;
            const Text where = ShownName(path) + ":" + std::to_string(lineNumber) + ": ";
            // A line that is no entry, or one that does not type, is a valid answer to the
            // question, so both cases end with status 0.
            if (ClassifyMenuLine(source.Lines[i]).Kind != MenuLineKind::Item) {
                PrintOut(where + "not an entry: it types nothing\n");
                return 0;
            }
            const MenuAction action = DecideMenuAction(source.Lines[i], path);
            if (action.Kind != MenuActionKind::Keys) {
                PrintOut(where + "starts a program: it types nothing\n");
                return 0;
            }
            // From here on the line's script replaces the FILE:LINE text that `script` started
            // with.
            script = action.Script;
        }
        // Reached for a blank line or a number past the end of the file; unlike a line that types
        // nothing, this counts as an error.
        if (!found) {
            PrintOut(FormatDiagnostic(ShownName(path),
                                      Diagnose<Check::NoEntryOnLine>(lineNumber, 1), false));
            return 2;
        }
    }
    Text out;
    for (const KeyEvent& event : TranslateKeyScript(script, layout)) {
        out += KeyEventText(event) + "\n";
    }
    // The program closes every script with these, whatever it left down.
    out += "then, always:\n";
    for (const KeyEvent& event : FinalReleases(layout)) {
        out += KeyEventText(event) + "\n";
    }
    PrintOut(out);
    return 0;
}

// An unset variable reads as empty text. The null test is needed because a string must not be
// built from a null pointer.
Text EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? Text() : Text(value);
}

// On Linux the menu files lie in the user's configuration folder, wherever popcheck runs.
int ExplainLinuxWhich(const Options& options) {
    Text dir = options.HasDir
                   ? options.Dir
                   : MenuFolderOf(EnvironmentValue("XDG_CONFIG_HOME"), EnvironmentValue("HOME"));
    // An empty folder stays empty: adding the slash would turn it into the root. "/a" becomes
    // "/a/", and "/a/" is left alone.
    if (!dir.empty() && dir.back() != '/') {
        dir += '/';
    }
    MenuFileSystem files;
    files.PathSize = MenuPathSize;
    files.ReadFile = ReadMenuFileAsProgram;
    const MenuChoiceReport report =
        ExplainLinuxMenuChoice(options.Which, options.WindowClass, dir, files);
    PrintOut(report.Text);
    return report.Read ? 0 : 2;
}

int ExplainWhich(const Options& options, const char* argv0) {
    if (options.Platform == "linux") {
        return ExplainLinuxWhich(options);
    }
    // Tested after the Linux branch has returned, so it concerns the Windows rules alone.
    if (options.HasClass) {
        return UsageError("--class is a window's class on Linux: add --platform linux");
    }
    // Without --dir the search starts from the checker's own folder. Both slashes count as an
    // ending separator, so neither "C:\m\" nor "C:/m/" gets a second one.
    Text dir = options.HasDir ? options.Dir : OwnDirectory(argv0);
    if (!dir.empty() && dir.back() != '/' && dir.back() != '\\') {
        dir += DirectorySeparator();
    }
    MenuFileSystem files;
    files.PathSize = MenuPathSize;
    files.ReadFile = ReadMenuFileAsProgram;
    const MenuChoiceReport report = ExplainMenuChoice(options.Which, dir, files);
    PrintOut(report.Text);
    return report.Read ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    PrepareConsole();
    Options options;
    bool help = false;
    bool version = false;
    // A non-zero result is an exit status whose message has already been printed.
    if (const int wrong = ParseOptions(ConsoleArguments(argc, argv), options, help, version)) {
        return wrong;
    }
    // Help and version are answered before the mode is looked at, so they work without a file.
    // When both are given, help wins.
    if (help) {
        PrintOut(kUsage);
        return 0;
    }
    if (version) {
        PrintOut(Text("popcheck ") + QP_VERSION_STRING + "\n");
        return 0;
    }
    switch (options.Mode) {
        case Mode::Check:
            if (options.Files.empty()) {
                return UsageError("no menu file given");
            }
            return CheckFiles(options);
        case Mode::Tree:
            if (options.Files.empty()) {
                return UsageError("--tree wants a menu file");
            }
            return ShowTrees(options);
        case Mode::Keys:
            // Files are refused rather than ignored: in "--keys a b" the b has landed in Files,
            // most likely from a script with a space that was not quoted.
            if (!options.Files.empty()) {
                return UsageError("--keys takes one script or FILE:LINE");
            }
            return ShowKeys(options);
        case Mode::Which:
            if (!options.Files.empty()) {
                return UsageError("--which takes one executable path");
            }
            // argc may be 0, in which case argv[0] is no program name and null is passed instead.
            return ExplainWhich(options, argc > 0 ? argv[0] : nullptr);
    }
    return 0;
}
