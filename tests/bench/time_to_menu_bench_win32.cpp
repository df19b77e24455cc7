// Time to menu: from CreateProcess to the popup menu on the screen, for quickpick.exe with a
// one-line menu file, quickpick.exe with a 10,000-line one, and the floor program
// (menu_floor_win32.cpp), which does only what any such program must do, with one item and
// with 10,000 (what the system alone spends on a menu that large). Run by hand, not a
// test (README.md, "Benchmark"):
//
//   quickpick_ttm_bench.exe [ROUNDS]
//
// It works in a folder "ttm" beside itself, where each program gets a folder of its own with
// its menu file. A window of its own is in front, as the user's application would be, and the
// pointer is put at one place. Each round starts each program once, in an order that turns
// from round to round, waits (polling with QueryPerformanceCounter) until that process's
// "#32768" window is visible, then presses Escape until the process has ended. A first round
// warms the file cache and is not counted. The medians and their ratios are printed.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char kFrontClass[] = "QpTtmFront";
const int kTimeoutMs = 30000;

struct Program {
    const char* label;
    std::string exe;  // full path, in a folder of its own
    std::string arguments;
    std::vector<double> ms;
};

struct MenuSearch {
    DWORD pid;
    HWND found;
};

BOOL CALLBACK FindMenuOfProcess(HWND window, LPARAM param) {
    MenuSearch& search = *reinterpret_cast<MenuSearch*>(param);
    char name[16] = "";
    GetClassNameA(window, name, sizeof name);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == search.pid && IsWindowVisible(window) && std::string(name) == "#32768") {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

void PumpMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

double Elapsed(LARGE_INTEGER from, LARGE_INTEGER to, LARGE_INTEGER frequency) {
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}

std::string DirOf(const std::string& path) {
    return path.substr(0, path.find_last_of('\\'));
}

bool WriteFileText(const std::string& path, const std::string& text) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD written = 0;
    const BOOL ok =
        WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == text.size();
}

// A folder `name` under `work` holding a copy of `exe` and, when `menu` is not empty, the
// default.pop it reads (the front window is this program's, for which there is no menu file).
std::string PrepareFolder(const std::string& work, const char* name, const std::string& exe,
                          const std::string& menu) {
    const std::string folder = work + "\\" + name;
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string copy = folder + "\\" + exe.substr(exe.find_last_of('\\') + 1);
    if (!CopyFileA(exe.c_str(), copy.c_str(), FALSE)) {
        std::fprintf(stderr, "cannot copy %s\n", exe.c_str());
        return "";
    }
    if (!menu.empty() && !WriteFileText(folder + "\\default.pop", menu)) {
        std::fprintf(stderr, "cannot write the menu file in %s\n", folder.c_str());
        return "";
    }
    return copy;
}

// Starts `exe` with `front` in front and the pointer at one place; returns the milliseconds
// until its menu was visible, or a negative number when it never was.
double TimeOneStart(const std::string& exe, const std::string& arguments, HWND front,
                    LARGE_INTEGER frequency) {
    SetCursorPos(300, 200);
    SetForegroundWindow(front);
    for (int i = 0; i < 1000 && GetForegroundWindow() != front; ++i) {
        PumpMessages();
        Sleep(1);
    }
    PumpMessages();

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::string commandLine = "\"" + exe + "\" " + arguments;
    LARGE_INTEGER start{};
    QueryPerformanceCounter(&start);
    if (!CreateProcessA(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                        DirOf(exe).c_str(), &startup, &process)) {
        std::fprintf(stderr, "cannot start %s (%lu)\n", exe.c_str(), GetLastError());
        return -1;
    }
    double shown = -1;
    MenuSearch search{process.dwProcessId, nullptr};
    LARGE_INTEGER now{};
    do {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
        PumpMessages();
        EnumWindows(FindMenuOfProcess, reinterpret_cast<LPARAM>(&search));
        QueryPerformanceCounter(&now);
        if (search.found != nullptr) {
            shown = Elapsed(start, now, frequency);
        }
    } while (search.found == nullptr && Elapsed(start, now, frequency) < kTimeoutMs &&
             WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT);

    // Escape until the process has ended: a key sent while the menu only just appeared may be
    // dropped, so it is sent again while the process is still there.
    for (int i = 0; i < 300; ++i) {
        if (MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, i == 0 ? 0 : 100, QS_ALLINPUT) ==
            WAIT_OBJECT_0) {
            break;
        }
        PumpMessages();
        keybd_event(VK_ESCAPE, 0, 0, 0);
        keybd_event(VK_ESCAPE, 0, KEYEVENTF_KEYUP, 0);
    }
    if (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, 5000);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    PumpMessages();
    return shown;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : (n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;

    char self[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    const std::string dir = DirOf(self);
    const std::string work = dir + "\\ttm";
    CreateDirectoryA(work.c_str(), nullptr);

    std::string tenThousand;
    for (int i = 1; i <= 10000; ++i) {
        tenThousand += "Item " + std::to_string(i) + "=text " + std::to_string(i) + "\r\n";
    }
    const std::string floorExe = PrepareFolder(work, "floor", dir + "\\qp_menu_floor.exe", "");
    std::vector<Program> programs = {
        {"floor, 1 item", floorExe, "", {}},
        {"quickpick, 1 line",
         PrepareFolder(work, "one", dir + "\\quickpick.exe", "&Hello=hello\r\n"),
         "",
         {}},
        {"floor, 10,000 items", floorExe, "10000", {}},
        {"quickpick, 10,000 lines",
         PrepareFolder(work, "tenk", dir + "\\quickpick.exe", tenThousand),
         "",
         {}},
    };
    for (const Program& p : programs) {
        if (p.exe.empty()) {
            return 1;
        }
    }

    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kFrontClass;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    RegisterClassA(&windowClass);
    HWND front = CreateWindowExA(0, kFrontClass, "front", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100,
                                 100, 500, 400, nullptr, nullptr, windowClass.hInstance, nullptr);
    PumpMessages();

    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    for (int round = 0; round <= rounds; ++round) {
        for (size_t k = 0; k < programs.size(); ++k) {
            Program& p = programs[(k + static_cast<size_t>(round)) % programs.size()];
            const double ms = TimeOneStart(p.exe, p.arguments, front, frequency);
            if (ms < 0) {
                std::fprintf(stderr, "%s: no menu within %d ms\n", p.label, kTimeoutMs);
                return 1;
            }
            if (round > 0) {  // round 0 warms the cache
                p.ms.push_back(ms);
            }
        }
    }
    DestroyWindow(front);

    std::printf("time from CreateProcess to the visible menu, %d rounds, interleaved\n", rounds);
    for (const Program& p : programs) {
        std::printf("  %-26s median %7.1f ms   min %7.1f ms   max %7.1f ms\n", p.label,
                    Median(p.ms), *std::min_element(p.ms.begin(), p.ms.end()),
                    *std::max_element(p.ms.begin(), p.ms.end()));
    }
    const double floorOne = Median(programs[0].ms);
    const double one = Median(programs[1].ms);
    const double floorTenK = Median(programs[2].ms);
    const double tenK = Median(programs[3].ms);
    std::printf("ratio of medians, quickpick / floor, 1 line:       %.3f\n", one / floorOne);
    std::printf("ratio of medians, quickpick / floor, 10,000 lines: %.3f\n", tenK / floorTenK);
    std::printf("quickpick, 10,000 lines against 1 line: %.3f (%+.1f ms)\n", tenK / one,
                tenK - one);
    return 0;
}
