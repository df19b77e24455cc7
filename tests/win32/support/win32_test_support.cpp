/*
 * Support code for tests that run against real Windows files, windows and message boxes. Paths are
 * held as narrow strings and widened just before the wide file calls. The window helpers find a
 * visible window of this process, read a box's caption, text and buttons, and press OK by message.
 * Messages for windows on the calling thread move while it pumps them, whereas FrontWindow runs a
 * window and its message loop on a thread of its own.
 */
#include "win32_test_support.h"

#include "text/wide_win32.h"

std::string OwnExecutablePath() {
    wchar_t path[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return Narrow(path);
}

std::string SystemDirectory() {
    char path[MAX_PATH] = "";
    GetSystemDirectoryA(path, MAX_PATH);
    return path;
}

// The process id keeps test programs running side by side apart. Within one process each live
// folder needs its own name, because construction first clears whatever stands at the path.
// GetTempPathW ends its result with a backslash, so none is added.
TempFolder::TempFolder(const std::string& name) {
    wchar_t temp[MAX_PATH] = L"";
    GetTempPathW(MAX_PATH, temp);
    path_ = Narrow(temp) + "qp_" + name + "_" + std::to_string(GetCurrentProcessId());
    // A folder left by an earlier run that was killed would make this one fail.
    RemoveTree(path_);
    made_ = CreateDirectoryW(Widen(path_).c_str(), nullptr) != 0;
}

TempFolder::~TempFolder() {
    RemoveTree(path_);
}

// Works depth first, since RemoveDirectoryW refuses a folder that still has entries. A path that
// does not exist falls through without effect, and failures are not reported.
void RemoveTree(const std::string& path) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(Widen(path + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = Narrow(found.cFileName);
            // Following ".." would climb into the parent folder and delete its contents.
            if (name == "." || name == "..") {
                continue;
            }
            const std::string inside = path + "\\" + name;
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                RemoveTree(inside);
            } else {
                DeleteFileW(Widen(inside).c_str());
            }
        } while (FindNextFileW(search, &found));
        // An open search keeps a handle on the folder, so it is closed before the folder is
        // removed.
        FindClose(search);
    }
    RemoveDirectoryW(Widen(path).c_str());
}

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
    HANDLE file = CreateFileW(Widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD written = 0;
    const bool whole = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                                 nullptr) &&
                       written == bytes.size();
    CloseHandle(file);
    return whole;
}

namespace {

// The file's bytes, or "(no file PATH)" when it cannot be opened for reading alone.
std::string ReadFinished(const std::string& path) {
    // Share mode 0 makes the open fail while another handle to the file is still open, so a writer
    // that has not closed it yet looks the same as a missing file.
    HANDLE file =
        CreateFileW(Widen(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return "(no file " + path + ")";
    }
    std::string text;
    char block[4096];
    DWORD got = 0;
    while (ReadFile(file, block, sizeof block, &got, nullptr) && got > 0) {
        text.append(block, got);
    }
    CloseHandle(file);
    return text;
}

}  // namespace

// Polls up to 300 times, 50 ms apart, so about 15 seconds, then returns the "(no file" text. An
// empty file counts as finished and gives an empty string.
std::string WaitForFile(const std::string& path) {
    std::string text;
    for (int tries = 0; tries < 300; ++tries) {
        text = ReadFinished(path);
        if (text.rfind("(no file ", 0) != 0) {
            break;
        }
        Sleep(50);
    }
    return text;
}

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

// A threadId of 0 accepts windows of any thread in this process.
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
        // FALSE ends the enumeration, so the first match is kept.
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
    // Posted rather than sent, so the caller does not wait for the box to close.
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
        // Unsigned subtraction survives the tick counter wrapping: from 0xFFFFFF00 to 0x00000100
        // gives 0x200, or 512 ms.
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
        // Set last, because the constructor returns once it sees this, and the window and thread
        // id must be stored by then.
        ready_.store(true);
        MSG message;
        // Without a window the thread may have no message queue to take WM_QUIT: it ends here.
        while (window != nullptr && GetMessageA(&message, nullptr, 0, 0) > 0) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        // A window can be destroyed only by the thread that created it, and its class cannot be
        // unregistered while it exists.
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
    // The thread uses this object's members, so it must end before they go.
    thread_.join();
}
