#include "system/launch_program_win32.h"

#include <windows.h>
// shellapi.h needs the types of windows.h.
#include <shellapi.h>

#include <string>

#include "system/launch_rules.h"
#include "text/wide_win32.h"

namespace {

// A null pointer for an empty text: the shell takes no directory then.
const wchar_t* OrNull(const std::wstring& text) {
    return text.empty() ? nullptr : text.c_str();
}

// The system finds the program named by the first, quoted token of the command line by its
// own search for executables, and starts it in our current directory. Both handles are
// closed at once: nothing waits for the program.
bool LaunchByProcess(const Text& file, const Text& parameters) {
    // CreateProcessW may write into its command line, so it gets a copy of its own.
    std::wstring commandLine = Widen(LaunchCommandLine(file, parameters));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS,
                        nullptr, nullptr, &startup, &process)) {
        return false;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

// The default verb of the file's type, started in the file's own folder. SEE_MASK_NOASYNC:
// the program ends right after the launch, and an open that the shell finishes on another
// thread (DDE) would be cut off with it.
bool LaunchByShell(const Text& file, const Text& parameters) {
    const std::wstring wideFile = Widen(file);
    const std::wstring wideParameters = Widen(parameters);
    const std::wstring directory = Widen(ShellWorkingDir(file));
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC;
    info.lpVerb = L"";
    info.lpFile = wideFile.c_str();
    info.lpParameters = wideParameters.c_str();
    info.lpDirectory = OrNull(directory);
    info.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&info)) {
        return false;
    }
    if (info.hProcess != nullptr) {
        CloseHandle(info.hProcess);
    }
    return true;
}

}  // namespace

bool LaunchProgram(const Text& file, const Text& parameters) {
    return LaunchByProcess(file, parameters) || LaunchByShell(file, parameters);
}
