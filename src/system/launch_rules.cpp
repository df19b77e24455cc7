#include "system/launch_rules.h"

Text LaunchCommandLine(const Text& file, const Text& parameters) {
    Text commandLine = TextMid(file, 1, 1) == "\"" ? file : "\"" + file + "\"";
    if (!parameters.empty()) {
        commandLine += " " + parameters;
    }
    return commandLine;
}

// The first byte is never looked at, so a path whose only backslash leads it ("\run.exe")
// gets no directory; forward slashes do not separate here.
Text ShellWorkingDir(const Text& file) {
    for (int position = TextLength(file); position >= 2; --position) {
        if (TextMid(file, position, 1) == "\\") {
            return TextLeft(file, position);
        }
    }
    return Text();
}

// Backslashes only, as the system folder's path is written; a path with '/' is left alone.
Text SysnativePathOf(const Text& windowsDir, bool underWow64, const Text& file) {
    if (!underWow64 || windowsDir.empty()) {
        return Text();
    }
    const Text dir = windowsDir.back() == '\\' ? windowsDir : windowsDir + "\\";
    const Text systemFolder = TextLower(dir + "system32\\");
    const int length = TextLength(systemFolder);
    if (TextLength(file) <= length || TextLower(TextLeft(file, length)) != systemFolder) {
        return Text();
    }
    return dir + "Sysnative\\" + TextMidToEnd(file, length + 1);
}

WindowsLaunch DecideWindowsLaunch(const Text& file, const Text& parameters, const Wow64View& view,
                                  const std::function<bool(const Text& path)>& isFile) {
    const Text native = SysnativePathOf(view.WindowsDir, view.UnderWow64, file);
    const Text program = !native.empty() && isFile(native) ? native : file;
    WindowsLaunch launch;
    launch.CommandLine = LaunchCommandLine(program, parameters);
    launch.ShellFile = file;
    launch.ShellParameters = parameters;
    launch.ShellDirectory = ShellWorkingDir(file);
    return launch;
}
