#include "system/launch_program_win32.h"

#include <windows.h>
// shellapi.h needs the types of windows.h.
#include <shellapi.h>

#include <string>

#include "text/wide_win32.h"

namespace {

// A null pointer for an empty text: the shell takes no directory then.
const wchar_t* OrNull(const std::wstring& text) {
    return text.empty() ? nullptr : text.c_str();
}

// A file, not a folder, is at `path`.
bool IsFileAt(const Text& path) {
    const DWORD attributes = GetFileAttributesW(Widen(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Both handles are closed at once: nothing waits for the program.
bool LaunchByProcess(const WindowsLaunch& launch) {
    // CreateProcessW may write into its command line, so it gets a copy of its own.
    std::wstring commandLine = Widen(launch.CommandLine);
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

// SEE_MASK_NOASYNC: the program ends right after the launch, and an open that the shell
// finishes on another thread (DDE) would be cut off with it.
bool LaunchByShell(const WindowsLaunch& launch) {
    const std::wstring file = Widen(launch.ShellFile);
    const std::wstring parameters = Widen(launch.ShellParameters);
    const std::wstring directory = Widen(launch.ShellDirectory);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC;
    info.lpVerb = L"";
    info.lpFile = file.c_str();
    info.lpParameters = parameters.c_str();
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

// IsWow64Process is in kernel32 since Windows XP SP2; a failed call counts as not under WOW64,
// so that the program is started as written.
Wow64View CurrentWow64View() {
    Wow64View view;
    std::wstring buffer(MAX_PATH, L'\0');
    const UINT length = GetSystemWindowsDirectoryW(&buffer[0], MAX_PATH);
    if (length > 0 && length < MAX_PATH) {
        view.WindowsDir = Narrow(buffer.data(), length);
    }
    BOOL wow64 = FALSE;
    view.UnderWow64 = IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
    return view;
}

WindowsLaunch PlanLaunch(const Text& file, const Text& parameters, const Wow64View& view) {
    return DecideWindowsLaunch(file, parameters, view, IsFileAt);
}

bool LaunchProgram(const Text& file, const Text& parameters, const Wow64View& view) {
    const WindowsLaunch launch = PlanLaunch(file, parameters, view);
    return LaunchByProcess(launch) || LaunchByShell(launch);
}
