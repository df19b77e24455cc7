#include "win32_test_support.h"

std::string TextOf(HWND window) {
    char text[256] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string ClassOf(HWND window) {
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

namespace {

struct WindowSearch {
    const char* className;
    DWORD threadId;
    HWND found;
};

BOOL CALLBACK NoteIfSought(HWND window, LPARAM data) {
    WindowSearch& search = *reinterpret_cast<WindowSearch*>(data);
    DWORD process = 0;
    const DWORD thread = GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId() && (search.threadId == 0 || thread == search.threadId) &&
        ClassOf(window) == search.className && IsWindowVisible(window)) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK NoteBoxControl(HWND control, LPARAM data) {
    MessageBoxView& view = *reinterpret_cast<MessageBoxView*>(data);
    const std::string name = ClassOf(control);
    const LONG_PTR style = GetWindowLongPtrA(control, GWL_STYLE);
    if (name == "Button") {
        view.buttons.push_back(TextOf(control));
    } else if (name == "Static" && (style & SS_TYPEMASK) == SS_ICON) {
        // The box may keep an empty icon control; an icon shows only when one is set.
        view.iconShown = view.iconShown || SendMessageA(control, STM_GETICON, 0, 0) != 0;
    } else if (name == "Static") {
        view.text += TextOf(control);
    }
    return TRUE;
}

}  // namespace

HWND FindOwnVisibleWindow(const char* className, DWORD threadId) {
    WindowSearch search{className, threadId, nullptr};
    EnumWindows(NoteIfSought, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

MessageBoxView ViewMessageBox(HWND box) {
    MessageBoxView view;
    view.owner = GetWindow(box, GW_OWNER);
    view.caption = TextOf(box);
    EnumChildWindows(box, NoteBoxControl, reinterpret_cast<LPARAM>(&view));
    return view;
}

void PressMessageBoxOk(HWND box) {
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
}

void RegisterTestClass(const char* className, WNDPROC procedure) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = className;
    RegisterClassA(&windowClass);
}

HWND CreateTestWindow(const char* className, const char* title, DWORD style, int x, int y,
                      int width, int height) {
    return CreateWindowExA(0, className, title, style, x, y, width, height, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

void PumpMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

bool PumpUntil(const std::function<bool()>& done) {
    const DWORD start = GetTickCount();
    while (!done()) {
        PumpMessages();
        if (GetTickCount() - start > 5000) {
            return false;
        }
        Sleep(5);
    }
    return true;
}

FrontWindow::FrontWindow(const char* className, WNDPROC procedure, const char* title, int x, int y,
                         int width, int height) {
    // Copied for the thread: the caller's strings need not outlive the constructor.
    thread_ = std::thread([this, name = std::string(className), procedure,
                           text = std::string(title), x, y, width, height] {
        RegisterTestClass(name.c_str(), procedure);
        HWND window = CreateTestWindow(name.c_str(), text.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                       x, y, width, height);
        SetForegroundWindow(window);
        threadId_ = GetCurrentThreadId();
        window_.store(window);
        ready_.store(true);
        MSG message;
        // Without a window the thread may have no message queue to take WM_QUIT: it ends here.
        while (window != nullptr && GetMessageA(&message, nullptr, 0, 0) > 0) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        DestroyWindow(window);
        UnregisterClassA(name.c_str(), GetModuleHandleA(nullptr));
    });
    while (!ready_.load()) {
        Sleep(5);
    }
}

FrontWindow::~FrontWindow() {
    if (window_.load() != nullptr) {
        PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
    }
    thread_.join();
}
