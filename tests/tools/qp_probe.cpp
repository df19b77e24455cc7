// qp_probe: looks at and pokes the Windows desktop for the end-to-end tests.
//
//   qp_probe windows                 every top-level window, one line each:
//                                    hwnd class visible enabled l t r b pid "title"
//   qp_probe text HWND               the text of the window's first Edit child (or its own)
//   qp_probe text-utf8 HWND          the same text read as UTF-16 (every character), in UTF-8
//   qp_probe msgbox                  the visible message box: caption, body text and buttons
//   qp_probe press-ok                clicks OK on the visible message box
//   qp_probe keys                    which of Alt, Ctrl, Shift are down: "alt=0 ctrl=0 shift=0"
//   qp_probe foreground              the foreground window, as one line of `windows`
//   qp_probe close HWND              posts WM_CLOSE
//   qp_probe hold-open PATH          opens PATH for writing and keeps it open until killed
//   qp_probe highlight HWND          the highlighted band of a popup menu window as it is on
//                                    the screen: "top bottom" in screen rows; exit 1 for none
//   qp_probe key-of HEX              VkKeyScanExW's answer for code point HEX on this
//                                    thread's layout, as 4 hex digits ("ffff": no key)
//   qp_probe key-events SCRIPT       the events Quickpick types SCRIPT with on this thread's
//                                    layout, one a line: "press 11 1d", "release 43 2e" (virtual
//                                    key, scan code) or "char 63 press"
//
// Handles are printed and read in hexadecimal. Exit code 0 on success, 1 when there was
// nothing to act on, 2 for a usage error.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "keys/key_script.h"
#include "actions/send_key_script_win32.h"
#include "text/wide_win32.h"

namespace {

std::string ClassOf(HWND window) {
    char name[256] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

std::string TitleOf(HWND window) {
    char title[1024] = "";
    GetWindowTextA(window, title, sizeof title);
    return title;
}

void PrintWindow(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    std::printf("%lx %s %d %d %ld %ld %ld %ld %lu \"%s\"\n",
                static_cast<unsigned long>(reinterpret_cast<uintptr_t>(window)),
                ClassOf(window).c_str(), IsWindowVisible(window) ? 1 : 0,
                IsWindowEnabled(window) ? 1 : 0, r.left, r.top, r.right, r.bottom,
                static_cast<unsigned long>(pid), TitleOf(window).c_str());
}

BOOL CALLBACK PrintEach(HWND window, LPARAM) {
    PrintWindow(window);
    return TRUE;
}

HWND ParseHandle(const char* text) {
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(std::strtoul(text, nullptr, 16)));
}

BOOL CALLBACK FindMessageBox(HWND window, LPARAM found) {
    if (ClassOf(window) == "#32770" && IsWindowVisible(window)) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

HWND VisibleMessageBox() {
    HWND found = nullptr;
    EnumWindows(FindMessageBox, reinterpret_cast<LPARAM>(&found));
    return found;
}

BOOL CALLBACK PrintControl(HWND control, LPARAM) {
    std::printf("control %s \"%s\"\n", ClassOf(control).c_str(), TitleOf(control).c_str());
    return TRUE;
}

std::string EditText(HWND window) {
    HWND edit = FindWindowExA(window, nullptr, "Edit", nullptr);
    if (edit == nullptr) {
        edit = window;
    }
    LRESULT length = SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    SendMessageA(edit, WM_GETTEXT, static_cast<WPARAM>(text.size()),
                 reinterpret_cast<LPARAM>(&text[0]));
    text.resize(static_cast<size_t>(length));
    return text;
}

std::string EditTextUtf8(HWND window) {
    HWND edit = FindWindowExA(window, nullptr, "Edit", nullptr);
    if (edit == nullptr) {
        edit = window;
    }
    LRESULT length = SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const LRESULT got = SendMessageW(edit, WM_GETTEXT, static_cast<WPARAM>(text.size()),
                                     reinterpret_cast<LPARAM>(&text[0]));
    return Narrow(text.data(), static_cast<size_t>(got));
}

// True when most of a row's pixels are in one of the highlight colours: the menu paints the
// selected item's whole rectangle in it, and only its label's pixels differ.
bool RowIsHighlighted(const DWORD* row, LONG width, DWORD highlight, DWORD menuHighlight) {
    LONG matching = 0;
    for (LONG x = 0; x < width; ++x) {
        const DWORD color = row[x] & 0xFFFFFF;
        matching += (color == highlight || color == menuHighlight) ? 1 : 0;
    }
    return matching * 2 > width;
}

// A colour as a 32-bit DIB holds it: 0x00RRGGBB.
DWORD DibColor(COLORREF color) {
    return (static_cast<DWORD>(GetRValue(color)) << 16) |
           (static_cast<DWORD>(GetGValue(color)) << 8) | GetBValue(color);
}

// The first band of highlighted rows in the window's rectangle as the screen shows it (menus
// belong to another process, so their items cannot be asked for): false when there is none.
// A menu that draws the selection proves that it has taken a key.
bool HighlightedBand(HWND window, LONG& top, LONG& bottom) {
    RECT r{};
    if (!IsWindowVisible(window) || !GetWindowRect(window, &r)) {
        return false;
    }
    const LONG width = r.right - r.left;
    const LONG height = r.bottom - r.top;
    if (width <= 0 || height <= 0) {
        return false;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool found = false;
    if (bitmap != nullptr && bits != nullptr) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
        GdiFlush();
        const DWORD* pixels = static_cast<const DWORD*>(bits);
        const DWORD highlight = DibColor(GetSysColor(COLOR_HIGHLIGHT));
        const DWORD menuHighlight = DibColor(GetSysColor(COLOR_MENUHILIGHT));
        for (LONG y = 0; y < height; ++y) {
            const bool lit =
                RowIsHighlighted(pixels + static_cast<size_t>(y) * static_cast<size_t>(width),
                                 width, highlight & 0xFFFFFF, menuHighlight & 0xFFFFFF);
            if (lit && !found) {
                found = true;
                top = r.top + y;
            }
            if (lit) {
                bottom = r.top + y + 1;
            } else if (found) {
                break;
            }
        }
        SelectObject(memory, old);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return found;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: qp_probe windows|text HWND|text-utf8 HWND|msgbox|"
                 "press-ok|keys|foreground|"
                 "close HWND|hold-open PATH|highlight HWND|key-of HEX|"
                 "key-events SCRIPT\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return Usage();
    }
    const std::string command = argv[1];
    if (command == "windows") {
        EnumWindows(PrintEach, 0);
        return 0;
    }
    if (command == "text" && argc == 3) {
        const std::string text = EditText(ParseHandle(argv[2]));
        _setmode(_fileno(stdout), _O_BINARY);  // the text as it stands: CR LF stays CR LF
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    }
    if (command == "text-utf8" && argc == 3) {
        const std::string text = EditTextUtf8(ParseHandle(argv[2]));
        _setmode(_fileno(stdout), _O_BINARY);
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    }
    if (command == "msgbox") {
        HWND box = VisibleMessageBox();
        if (box == nullptr) {
            return 1;
        }
        PrintWindow(box);
        EnumChildWindows(box, PrintControl, 0);
        return 0;
    }
    if (command == "press-ok") {
        HWND box = VisibleMessageBox();
        if (box == nullptr) {
            return 1;
        }
        HWND ok = GetDlgItem(box, IDOK);
        if (ok != nullptr) {
            PostMessageA(ok, BM_CLICK, 0, 0);
        } else {
            PostMessageA(box, WM_COMMAND, IDOK, 0);
        }
        return 0;
    }
    if (command == "keys") {
        std::printf("alt=%d ctrl=%d shift=%d\n", (GetAsyncKeyState(VK_MENU) & 0x8000) ? 1 : 0,
                    (GetAsyncKeyState(VK_CONTROL) & 0x8000) ? 1 : 0,
                    (GetAsyncKeyState(VK_SHIFT) & 0x8000) ? 1 : 0);
        return 0;
    }
    if (command == "foreground") {
        HWND window = GetForegroundWindow();
        if (window == nullptr) {
            return 1;
        }
        PrintWindow(window);
        return 0;
    }
    if (command == "close" && argc == 3) {
        return PostMessageA(ParseHandle(argv[2]), WM_CLOSE, 0, 0) ? 0 : 1;
    }
    if (command == "hold-open" && argc == 3) {
        HANDLE file = CreateFileA(argv[2], GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            return 1;
        }
        std::printf("held\n");
        std::fflush(stdout);
        Sleep(INFINITE);
        return 0;
    }
    if (command == "highlight" && argc == 3) {
        LONG top = 0;
        LONG bottom = 0;
        if (!HighlightedBand(ParseHandle(argv[2]), top, bottom)) {
            return 1;
        }
        std::printf("%ld %ld\n", top, bottom);
        return 0;
    }
    if (command == "key-of" && argc == 3) {
        const auto codePoint = static_cast<char32_t>(std::strtoul(argv[2], nullptr, 16));
        std::printf("%04x\n", static_cast<unsigned>(static_cast<unsigned short>(
                                  LayoutKeyOfChar(GetKeyboardLayout(0), codePoint))));
        return 0;
    }
    if (command == "key-events" && argc == 3) {
        // The layout lookups the program itself types with, over the system's own layout.
        const KeyLayout layout = KeyLayoutOf(GetKeyboardLayout(0));
        for (const KeyEvent& event : TranslateKeyScript(argv[2], layout)) {
            const char* direction = event.Direction == KeyDirection::Press ? "press" : "release";
            if (event.Character != 0) {
                std::printf("char %x %s\n", static_cast<unsigned>(event.Character), direction);
            } else {
                std::printf("%s %02x %02x\n", direction, static_cast<unsigned>(event.KeyCode),
                            static_cast<unsigned>(event.ScanCode));
            }
        }
        return 0;
    }
    return Usage();
}
