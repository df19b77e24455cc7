#include "system/launch_program_win32.h"

#include <windows.h>
// shellapi.h needs the types of windows.h.
#include <shellapi.h>

#include <vector>

#include "system/launch_rules.h"

namespace {

// The system finds the program named by the first, quoted token of the command line by its
// own search for executables. Both handles are closed at once: nothing waits for the program.
bool LaunchByProcess(const Text& file, const Text& parameters, const char* workingDir) {
    const Text commandLine = LaunchCommandLine(file, parameters);
    // CreateProcessA may write into its command line.
    std::vector<char> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back('\0');

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS,
                        nullptr, workingDir, &startup, &process)) {
        return false;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

// The default verb of the file's type, started in the file's own folder unless a working
// directory is given.
bool LaunchByShell(const Text& file, const Text& parameters, const char* workingDir) {
    const Text derivedDir = ShellWorkingDir(file);
    if (workingDir == nullptr && !derivedDir.empty()) {
        workingDir = derivedDir.c_str();
    }
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpVerb = "";
    info.lpFile = file.c_str();
    info.lpParameters = parameters.c_str();
    info.lpDirectory = workingDir;
    info.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExA(&info)) {
        return false;
    }
    if (info.hProcess != nullptr) {
        CloseHandle(info.hProcess);
    }
    return true;
}

}  // namespace

bool LaunchProgram(const Text& file, const Text& parameters, const Text& workingDir) {
    const char* directory = workingDir.empty() ? nullptr : workingDir.c_str();
    return LaunchByProcess(file, parameters, directory) ||
           LaunchByShell(file, parameters, directory);
}
