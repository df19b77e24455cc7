// A winmm.dll of the tests' own, to be planted beside a program: loading it leaves the file
// "winmm-was-loaded" in its own folder. It exports the winmm entry points the programs under
// test could ask for, so a program that did load it would run on and only the marker would
// tell.
#include <windows.h>

namespace {

const char kMarkerName[] = "winmm-was-loaded";

// C:\dir\winmm.dll -> C:\dir\winmm-was-loaded; false when the path does not fit.
bool MarkerPathBeside(HMODULE self, char (&path)[MAX_PATH]) {
    const DWORD length = GetModuleFileNameA(self, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return false;
    }
    DWORD folderEnd = length;
    while (folderEnd > 0 && path[folderEnd - 1] != '\\' && path[folderEnd - 1] != '/') {
        --folderEnd;
    }
    if (folderEnd + sizeof kMarkerName > MAX_PATH) {
        return false;
    }
    lstrcpyA(path + folderEnd, kMarkerName);
    return true;
}

void LeaveMarker(HMODULE self) {
    char path[MAX_PATH];
    if (!MarkerPathBeside(self, path)) {
        return;
    }
    HANDLE file =
        CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
    }
}

}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        LeaveMarker(self);
    }
    return TRUE;
}

// TIMERR_NOERROR is 0.
UINT WINAPI timeBeginPeriod(UINT) {
    return 0;
}

UINT WINAPI timeEndPeriod(UINT) {
    return 0;
}

DWORD WINAPI timeGetTime() {
    return GetTickCount();
}

}  // extern "C"
