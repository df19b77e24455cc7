// Helpers the Win32 tests share: this program's paths, folders and files of a test's own,
// window texts, this process's message boxes, and test windows on this thread or on a thread
// of their own. Recorded traffic is compared with
// SequenceMatches (tests/support/sequence_match.h).
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// --- paths, folders and files (UTF-8 paths, through the W functions) ---------------------------

// This test program's path, and the system folder without a trailing backslash.
std::string OwnExecutablePath();
std::string SystemDirectory();

// A folder of the test's own under %TEMP%, "qp_NAME_PID" (NAME in UTF-8, so it may hold
// letters of no ANSI code page), made by the constructor and removed with all it holds by the
// destructor. made() is false when the folder could not be created.
class TempFolder {
  public:
    explicit TempFolder(const std::string& name);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool made() const { return made_; }
    const std::string& path() const { return path_; }  // without a trailing backslash
    std::string Path(const std::string& name) const { return path_ + "\\" + name; }

  private:
    std::string path_;
    bool made_ = false;
};

// Removes the files and folders under `path`, then `path` itself.
void RemoveTree(const std::string& path);

// Creates or replaces the file at `path` with `bytes`; false when it cannot be written.
bool WriteWholeFile(const std::string& path, const std::string& bytes);

// The file's bytes once the program writing it has finished, or "(no file PATH)" when 15 s
// pass first. cmd.exe holds a file it writes open until it ends, so an open that shares
// nothing succeeds only once the writer is done.
std::string WaitForFile(const std::string& path);

// --- windows ----------------------------------------------------------------------------------

// GetWindowTextA / GetClassNameA as strings; "" for no window.
std::string TextOf(HWND window);
std::string ClassOf(HWND window);

// The first visible top-level window of this process whose class is `className`, only among
// those of thread `threadId` unless it is 0; null when there is none.
//   FindOwnVisibleWindow("#32770", 0) -> the message box up on any of our threads
HWND FindOwnVisibleWindow(const char* className, DWORD threadId);

// What a message box shows, read from its controls.
struct MessageBoxView {
    HWND owner = nullptr;
    std::string caption;
    std::string text;  // the non-empty texts of its Static controls, icons aside, one after another
    std::vector<std::string> buttons;  // the button texts in child order, e.g. {"OK"}
    bool iconShown = false;            // an icon control with an icon set
};
MessageBoxView ViewMessageBox(HWND box);

// Posts the box the notification of its OK button being clicked, as a click would send; the
// box closes with IDOK once its thread handles it. Works from any thread.
void PressMessageBoxOk(HWND box);

// Registers a window class of this module with `procedure` and nothing else set. Registering
// a name again fails quietly and keeps the first class.
void RegisterTestClass(const char* className, WNDPROC procedure);

// A top-level window of this module with no parent, menu or creation data.
HWND CreateTestWindow(const char* className, const char* title, DWORD style, int x, int y,
                      int width, int height);

// Translates and dispatches every message queued for this thread.
void PumpMessages();

// Pumps this thread's messages until `done` holds; false when 5 s pass first.
bool PumpUntil(const std::function<bool()>& done);

// A visible WS_OVERLAPPEDWINDOW made on a thread of its own (its class registered there with
// `procedure`), brought to the front by that thread and served by its message loop until the
// object is destroyed, which destroys the window and unregisters the class. The constructor
// returns once that thread has made the window (window() is null if it could not) and called
// SetForegroundWindow for it.
class FrontWindow {
  public:
    FrontWindow(const char* className, WNDPROC procedure, const char* title, int x, int y,
                int width, int height);
    ~FrontWindow();
    FrontWindow(const FrontWindow&) = delete;
    FrontWindow& operator=(const FrontWindow&) = delete;

    HWND window() const { return window_.load(); }
    DWORD threadId() const { return threadId_; }

  private:
    std::atomic<HWND> window_{nullptr};
    std::atomic<bool> ready_{false};
    DWORD threadId_ = 0;
    std::thread thread_;
};
