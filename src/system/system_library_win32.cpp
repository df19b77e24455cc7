/*
 * Builds a library's full path before loading it, and narrows the process-wide search for bare
 * names through a function that is itself looked up at run time.
 */
#include "system/system_library_win32.h"

#include <string>

HMODULE LoadSystemLibrary(const char* fileName) {
    char directory[MAX_PATH] = "";
    const UINT length = GetSystemDirectoryA(directory, MAX_PATH);
    // At MAX_PATH or above, the result is the size needed rather than a length written, so the
    // buffer holds no usable path.
    if (length == 0 || length >= MAX_PATH) {
        return nullptr;
    }
    std::string path(directory, length);
    if (path.back() != '\\') {
        path += "\\";
    }
    path += fileName;
    return LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

bool RestrictLibrarySearchToSystem() {
    using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD flags);
    // kernel32 is loaded in every process; the headers of older targets lack the flag.
    const DWORD kSearchSystem32 = 0x00000800;  // LOAD_LIBRARY_SEARCH_SYSTEM32
    const auto setDefaultDllDirectories = SystemEntryPoint<SetDefaultDllDirectoriesFn>(
        GetModuleHandleA("kernel32.dll"), "SetDefaultDllDirectories");
    return setDefaultDllDirectories != nullptr && setDefaultDllDirectories(kSearchSystem32);
}
