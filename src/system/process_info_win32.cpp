#include "system/process_info_win32.h"

#include <string>
#include <vector>

#include "system/app_window.h"
#include "system/system_library_win32.h"
#include "text/wide_win32.h"

namespace {

using GetModuleFileNameExWFn = DWORD(WINAPI*)(HANDLE process, HMODULE module, LPWSTR name,
                                              DWORD size);
using EnumProcessModulesFn = BOOL(WINAPI*)(HANDLE process, HMODULE* modules, DWORD size,
                                           LPDWORD needed);
using GetProcessImageFileNameWFn = DWORD(WINAPI*)(HANDLE process, LPWSTR name, DWORD size);

// The entry points of psapi.dll, each null while absent; bound once at start-up.
struct ProcessApi {
    HMODULE Library = nullptr;
    GetModuleFileNameExWFn GetModuleFileNameEx = nullptr;
    EnumProcessModulesFn EnumProcessModules = nullptr;
    GetProcessImageFileNameWFn GetProcessImageFileName = nullptr;
};

ProcessApi Api;

// The longest path the W functions take, in UTF-16 units.
const DWORD kPathUnits = 32768;
const int kModuleSlots = 201;
const DWORD kModuleBytesOffered = 200;  // room for 50 handles: only success matters
// The children of a packaged application's frame that are looked at; it has a handful.
const size_t kChildWindowLimit = 256;

// Windows before Vista do not know this right (PROCESS_QUERY_LIMITED_INFORMATION), which
// the headers of older targets do not define either.
const DWORD kQueryLimitedInformation = 0x1000;

// The first `count` units that the system put into `buffer`, up to its first zero unit, as
// UTF-8, lowercased.  (L"\Device\X\App.EXE\0  ", 17) -> "\device\x\app.exe"
Text LoweredPathFrom(const std::wstring& buffer, DWORD count) {
    const size_t units = count < buffer.size() ? count : buffer.size();
    const size_t zero = buffer.find(L'\0');
    return TextLower(Narrow(buffer.data(), zero < units ? zero : units));
}

DWORD ProcessIdOfWindow(HWND window) {
    DWORD processId = 0;
    if (GetWindowThreadProcessId(window, &processId) == 0) {
        return 0;
    }
    return processId;
}

Text ClassNameOf(HWND window) {
    char name[256] = "";
    const int length = GetClassNameA(window, name, sizeof name);
    return Text(name, length > 0 ? static_cast<size_t>(length) : 0);
}

// The process whose executable names the application of `window`; 0 when the window is gone.
DWORD ApplicationProcessOfWindow(HWND window) {
    const DWORD processId = ProcessIdOfWindow(window);
    const Text className = ClassNameOf(window);
    if (processId == 0 || !IsPackagedFrameClass(className)) {
        return processId;
    }
    std::vector<ChildWindowFacts> children;
    for (HWND child = FindWindowExA(window, nullptr, nullptr, nullptr);
         child != nullptr && children.size() < kChildWindowLimit;
         child = FindWindowExA(window, child, nullptr, nullptr)) {
        children.push_back({ClassNameOf(child), ProcessIdOfWindow(child)});
    }
    return ApplicationProcessOf(className, processId, children);
}

}  // namespace

// The limited right is granted even for a process of a higher integrity level (an elevated
// console, regedit), which refuses the full one; a system that does not know the limited right
// refuses it, and gets the full one asked.
HANDLE OpenProcessForQuery(DWORD processId) {
    HANDLE process = OpenProcess(kQueryLimitedInformation, FALSE, processId);
    if (process == nullptr) {
        process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, processId);
    }
    return process;
}

void BindProcessApi() {
    if (Api.Library != nullptr) {
        return;
    }
    Api.Library = LoadSystemLibrary("psapi.dll");
    if (Api.Library == nullptr) {
        return;
    }
    Api.GetModuleFileNameEx =
        SystemEntryPoint<GetModuleFileNameExWFn>(Api.Library, "GetModuleFileNameExW");
    Api.EnumProcessModules =
        SystemEntryPoint<EnumProcessModulesFn>(Api.Library, "EnumProcessModules");
    Api.GetProcessImageFileName =
        SystemEntryPoint<GetProcessImageFileNameWFn>(Api.Library, "GetProcessImageFileNameW");
}

void ReleaseProcessApi() {
    if (Api.Library != nullptr) {
        FreeLibrary(Api.Library);
    }
    Api = ProcessApi();
}

// A window of notepad -> "\device\harddiskvolume2\windows\notepad.exe"; the frame of a
// packaged application -> the path of the application's own executable; "" when the window
// is gone, the process refuses the query, or the entry point is absent.
Text ImagePathOfWindow(HWND window) {
    if (Api.GetProcessImageFileName == nullptr) {
        return Text();
    }
    const DWORD processId = ApplicationProcessOfWindow(window);
    if (processId == 0) {
        return Text();
    }
    HANDLE process = OpenProcessForQuery(processId);
    if (process == nullptr) {
        return Text();
    }
    std::wstring buffer(kPathUnits, L'\0');
    const DWORD count = Api.GetProcessImageFileName(process, &buffer[0], kPathUnits);
    CloseHandle(process);
    return LoweredPathFrom(buffer, count);
}

// The program's own window -> "d:\menus\quickpick.exe"; "" on any failure.
Text ModulePathOfWindow(HWND window) {
    if (Api.EnumProcessModules == nullptr || Api.GetModuleFileNameEx == nullptr) {
        return Text();
    }
    std::vector<HMODULE> modules(kModuleSlots, nullptr);  // freed on every way out
    const DWORD processId = ProcessIdOfWindow(window);
    if (processId == 0) {
        return Text();
    }
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
    if (process == nullptr) {
        return Text();
    }
    DWORD needed = 0;
    if (!Api.EnumProcessModules(process, modules.data(), kModuleBytesOffered, &needed)) {
        CloseHandle(process);
        return Text();
    }
    std::wstring buffer(kPathUnits, L'\0');
    const DWORD count = Api.GetModuleFileNameEx(process, nullptr, &buffer[0], kPathUnits);
    CloseHandle(process);
    return LoweredPathFrom(buffer, count);
}

// GetModuleFileNameW fills the whole buffer, cut, when the path is longer than it: "" then.
Text OwnModulePath() {
    std::wstring buffer(kPathUnits, L'\0');
    const DWORD count = GetModuleFileNameW(nullptr, &buffer[0], kPathUnits);
    if (count == 0 || count >= kPathUnits) {
        return Text();
    }
    return LoweredPathFrom(buffer, count);
}
