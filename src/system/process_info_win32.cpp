#include "system/process_info_win32.h"

#include <vector>

#include "system/system_library_win32.h"

namespace {

using GetModuleFileNameExAFn = DWORD(WINAPI*)(HANDLE process, HMODULE module, LPSTR name,
                                              DWORD size);
using EnumProcessModulesFn = BOOL(WINAPI*)(HANDLE process, HMODULE* modules, DWORD size,
                                           LPDWORD needed);
using GetProcessImageFileNameAFn = DWORD(WINAPI*)(HANDLE process, LPSTR name, DWORD size);

// The entry points of psapi.dll, each null while absent; bound once at start-up.
struct ProcessApi {
    HMODULE library = nullptr;
    GetModuleFileNameExAFn getModuleFileNameEx = nullptr;
    EnumProcessModulesFn enumProcessModules = nullptr;
    GetProcessImageFileNameAFn getProcessImageFileName = nullptr;
};

ProcessApi Api;

const int kPathBufferSize = 260;
const int kModuleSlots = 201;
const DWORD kModuleBytesOffered = 200;  // room for 50 handles: only success matters

// The first `count` bytes that the system put into `buffer`, up to its first zero byte,
// lowercased. ("\Device\X\App.EXE\0   ", 17) -> "\device\x\app.exe"
Text LoweredPathFrom(const Text& buffer, DWORD count) {
    Text path = TextLeft(buffer, static_cast<int>(count));
    const size_t zero = path.find('\0');
    if (zero != Text::npos) {
        path.resize(zero);
    }
    return TextLower(path);
}

DWORD ProcessIdOfWindow(HWND window) {
    DWORD processId = 0;
    if (GetWindowThreadProcessId(window, &processId) == 0) {
        return 0;
    }
    return processId;
}

}  // namespace

void BindProcessApi() {
    if (Api.library != nullptr) {
        return;
    }
    Api.library = LoadSystemLibrary("psapi.dll");
    if (Api.library == nullptr) {
        return;
    }
    Api.getModuleFileNameEx =
        SystemEntryPoint<GetModuleFileNameExAFn>(Api.library, "GetModuleFileNameExA");
    Api.enumProcessModules =
        SystemEntryPoint<EnumProcessModulesFn>(Api.library, "EnumProcessModules");
    Api.getProcessImageFileName =
        SystemEntryPoint<GetProcessImageFileNameAFn>(Api.library, "GetProcessImageFileNameA");
}

void ReleaseProcessApi() {
    if (Api.library != nullptr) {
        FreeLibrary(Api.library);
    }
    Api = ProcessApi();
}

// A window of notepad -> "\device\harddiskvolume2\windows\notepad.exe"; "" when the window
// is gone, the process refuses the query, or the entry point is absent.
Text ImagePathOfWindow(HWND window) {
    if (Api.getProcessImageFileName == nullptr) {
        return Text();
    }
    const DWORD processId = ProcessIdOfWindow(window);
    if (processId == 0) {
        return Text();
    }
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, processId);
    if (process == nullptr) {
        return Text();
    }
    Text buffer = TextSpaces(kPathBufferSize);
    const DWORD count = Api.getProcessImageFileName(process, &buffer[0], kPathBufferSize);
    CloseHandle(process);
    return LoweredPathFrom(buffer, count);
}

// The program's own window -> "d:\menus\quickpick.exe"; "" on any failure.
Text ModulePathOfWindow(HWND window) {
    if (Api.enumProcessModules == nullptr || Api.getModuleFileNameEx == nullptr) {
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
    if (!Api.enumProcessModules(process, modules.data(), kModuleBytesOffered, &needed)) {
        CloseHandle(process);
        return Text();
    }
    Text buffer = TextSpaces(kPathBufferSize);
    const DWORD count = Api.getModuleFileNameEx(process, nullptr, &buffer[0], kPathBufferSize);
    CloseHandle(process);
    return LoweredPathFrom(buffer, count);
}
