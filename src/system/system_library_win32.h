// Loading system libraries at run time, never from the program's own folder.
#pragma once

#include <windows.h>

// Loads `fileName` ("psapi.dll") from the system directory by its full path; the libraries
// it needs in turn are looked for beside it. Null when the directory is unknown or the load
// fails. The bare name is never searched for: the program's own folder, which holds the
// user's menu files and may be writable by others, would come first in that search.
HMODULE LoadSystemLibrary(const char* fileName);

// From now on, libraries that this process or a library in it loads by bare name are looked
// for in the system directory only, not in the program's folder or the current directory.
// SetDefaultDllDirectories is looked up at run time: a system without it (Windows 7 before
// KB2533623) goes on searching as before. True when the restriction is in force.
bool RestrictLibrarySearchToSystem();

// An entry point of `library` as the function type `Fn`; null when it is absent or the
// library is null.
template <typename Fn>
Fn SystemEntryPoint(HMODULE library, const char* name) {
    if (library == nullptr) {
        return nullptr;
    }
    // Through void*, so that the cast between function types draws no warning.
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}
