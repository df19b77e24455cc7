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

Text NativeProgramPath(const Text& file, const Wow64View& view) {
    const Text native = SysnativePathOf(view.WindowsDir, view.UnderWow64, file);
    if (native.empty()) {
        return file;
    }
    const DWORD attributes = GetFileAttributesW(Widen(native).c_str());
    const bool isFile =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    return isFile ? native : file;
}

// A document of the system folder goes to the shell as written: the application that opens it
// may be a 64-bit one, which knows no Sysnative.
bool LaunchProgram(const Text& file, const Text& parameters, const Wow64View& view) {
    return LaunchByProcess(NativeProgramPath(file, view), parameters) ||
           LaunchByShell(file, parameters);
}
