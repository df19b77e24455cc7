// qp_window: a window of another process, of any class, for tests that need one.
//
//   qp_window CLASS PARENT     registers CLASS and makes a child window of that class inside
//                              the window PARENT (hexadecimal handle, of any process); runs
//                              until the window is destroyed (with its parent) or killed
//
// Exit code 0 once the window has gone, 1 when it could not be made, 2 for a usage error.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: qp_window CLASS PARENT\n");
        return 2;
    }
    HWND parent =
        reinterpret_cast<HWND>(static_cast<uintptr_t>(std::strtoull(argv[2], nullptr, 16)));
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = argv[1];
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(0, argv[1], "qp_window", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10,
                                  parent, nullptr, windowClass.hInstance, nullptr);
    if (window == nullptr) {
        return 1;
    }
    MSG message{};
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        DispatchMessageA(&message);
    }
    return 0;
}
