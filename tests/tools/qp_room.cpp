// qp_room: starts a Windows program with little free address space, for tests of a program that
// runs out of memory. Under Wine neither `prlimit --as` (Wine's own start maps more than the
// program ever holds) nor a job's memory limit (accepted, not enforced) bounds what a Windows
// program may allocate; a process whose free address space is taken before it runs finds its
// allocations refused as on a full system.
//
//   qp_room FREE PROGRAM [ARG...]    starts PROGRAM suspended, reserves all of its free address
//                                    space but FREE bytes (left in one piece), lets it run and
//                                    ends with its exit code
//
// Exit code 1 when PROGRAM cannot be started, 2 for a usage error.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const SIZE_T kGranularity = 64 << 10;  // where reservations may begin

struct Region {
    char* Base;
    SIZE_T Size;
};

// The free regions of the process's address space, each cut to whole allocation units.
std::vector<Region> FreeRegions(HANDLE process) {
    std::vector<Region> regions;
    MEMORY_BASIC_INFORMATION region;
    char* at = nullptr;
    while (VirtualQueryEx(process, at, &region, sizeof region) == sizeof region) {
        char* const base = static_cast<char*>(region.BaseAddress);
        if (region.State == MEM_FREE) {
            char* const start = reinterpret_cast<char*>(
                (reinterpret_cast<UINT_PTR>(base) + kGranularity - 1) & ~(kGranularity - 1));
            const SIZE_T size =
                start < base + region.RegionSize
                    ? static_cast<SIZE_T>(base + region.RegionSize - start) & ~(kGranularity - 1)
                    : 0;
            if (size > 0) {
                regions.push_back({start, size});
            }
        }
        if (base + region.RegionSize <= at) {
            break;
        }
        at = base + region.RegionSize;
    }
    return regions;
}

int RunWithFree(SIZE_T freeBytes, int argc, char** argv) {
    std::string line;
    for (int i = 0; i < argc; ++i) {
        line += (i == 0 ? "\"" : " \"") + std::string(argv[i]) + "\"";
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                        nullptr, &startup, &started)) {
        std::fprintf(stderr, "qp_room: cannot start %s\n", argv[0]);
        return 1;
    }
    const std::vector<Region> regions = FreeRegions(started.hProcess);
    const SIZE_T room = (freeBytes + kGranularity - 1) & ~(kGranularity - 1);
    size_t largest = 0;
    for (size_t i = 0; i < regions.size(); ++i) {
        largest = regions[i].Size > regions[largest].Size ? i : largest;
    }
    for (size_t i = 0; i < regions.size(); ++i) {
        Region taken = regions[i];
        if (i == largest) {
            const SIZE_T kept = room < taken.Size ? room : taken.Size;
            taken.Base += kept;
            taken.Size -= kept;
        }
        if (taken.Size > 0) {
            VirtualAllocEx(started.hProcess, taken.Base, taken.Size, MEM_RESERVE, PAGE_NOACCESS);
        }
    }
    ResumeThread(started.hThread);
    CloseHandle(started.hThread);
    WaitForSingleObject(started.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(started.hProcess, &code);
    CloseHandle(started.hProcess);
    return static_cast<int>(code);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: qp_room FREE PROGRAM [ARG...]\n");
        return 2;
    }
    return RunWithFree(static_cast<SIZE_T>(std::strtoul(argv[1], nullptr, 10)), argc - 2, argv + 2);
}
