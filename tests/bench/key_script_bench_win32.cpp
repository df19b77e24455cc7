// quickpick_bench: how much the keystroke script costs over the key events themselves.
//
// A 2,000-character script (letters, capitals, digits, punctuation, spaces and tokens) is
// typed into a window of the benchmark's own. Measured, as the median of several rounds:
//   script: from the call of the translation to the return of its one batch (SendKeyEventBatch),
//           i.e. what SendKeyScript does after the hand-over and the wait for released
//           modifiers (its fixed 125 ms pause and the three final releases are left out);
//   bare:   the very same SendInput call, the INPUT records made beforehand.
// The ratio script / bare is what the translation and the layout lookups add. For comparison
// the same records are also sent with one SendInput call each.
//
// Run under Wine with the test harness's display and prefix, for instance:
//   python3 tests/wine/winehost.py --state build/windows/wine exec
//   build/windows/quickpick_bench.exe
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "keys/key_script.h"
#include "actions/send_key_script_win32.h"

namespace {

const int kRounds = 31;

Text BenchScript() {
    const Text piece = "Hello, World 42; x=y-z. {TAB}{LEFT}{RIGHT}{ENTER}";
    Text script;
    while (TextLength(script) < 2000) {
        script += piece;
    }
    return TextLeft(script, 2000);
}

void SendBare(std::vector<INPUT>& inputs) {
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void SendOneByOne(std::vector<INPUT>& inputs) {
    for (INPUT& input : inputs) {
        SendInput(1, &input, sizeof input);
    }
}

// Lets the window take what was sent, so every round starts with an empty input queue.
void Pump(HWND window) {
    const DWORD start = GetTickCount();
    MSG msg;
    do {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&msg);
        }
        Sleep(20);
    } while (PeekMessageA(&msg, window, 0, 0, PM_NOREMOVE) && GetTickCount() - start < 10000);
}

double Seconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "QpBenchTarget";
    RegisterClassA(&wc);
    HWND window =
        CreateWindowExA(0, "QpBenchTarget", "quickpick_bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                        0, 400, 300, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    SetForegroundWindow(window);
    SetFocus(window);
    Pump(window);

    const Text script = BenchScript();
    const KeyLayout layout = KeyLayoutOf(GetKeyboardLayout(0));
    const std::vector<KeyEvent> events = TranslateKeyScript(script, layout);
    std::vector<INPUT> inputs;
    for (const KeyEvent& event : events) {
        const KeyInputs records = InputsOfKeyEvent(event);
        inputs.insert(inputs.end(), records.Records, records.Records + records.Count);
    }

    std::vector<double> scripted;
    std::vector<double> bare;
    std::vector<double> oneByOne;
    std::vector<double> translationOnly;
    for (int round = 0; round < kRounds; ++round) {
        LARGE_INTEGER t0;
        LARGE_INTEGER t1;
        QueryPerformanceCounter(&t0);
        SendKeyEventBatch(TranslateKeyScript(script, KeyLayoutOf(GetKeyboardLayout(0))));
        QueryPerformanceCounter(&t1);
        scripted.push_back(Seconds(t0, t1));
        Pump(window);

        QueryPerformanceCounter(&t0);
        SendBare(inputs);
        QueryPerformanceCounter(&t1);
        bare.push_back(Seconds(t0, t1));
        Pump(window);

        QueryPerformanceCounter(&t0);
        SendOneByOne(inputs);
        QueryPerformanceCounter(&t1);
        oneByOne.push_back(Seconds(t0, t1));
        Pump(window);

        QueryPerformanceCounter(&t0);
        const size_t count = TranslateKeyScript(script, layout).size();
        QueryPerformanceCounter(&t1);
        translationOnly.push_back(Seconds(t0, t1));
        if (count != events.size()) {
            return 1;  // the layout changed under the benchmark: the rounds are not comparable
        }
    }

    const double s = Median(scripted);
    const double b = Median(bare);
    std::printf("script of %d characters: %zu key events\n", TextLength(script), events.size());
    std::printf("translation + send: %.2f ms (median of %d)\n", s * 1000, kRounds);
    std::printf("bare SendInput of the batch: %.2f ms\n", b * 1000);
    std::printf("one SendInput per event: %.2f ms\n", Median(oneByOne) * 1000);
    std::printf("translation alone (layout lookups included): %.2f ms\n",
                Median(translationOnly) * 1000);
    std::printf("ratio: %.3f\n", s / b);
    DestroyWindow(window);
    return 0;
}
