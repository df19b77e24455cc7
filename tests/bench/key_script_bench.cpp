// A benchmark run by hand, not a test: the cost of translating keystroke scripts, to show that
// it grows linearly with the script's length. Each script is translated over a US-like test
// layout in several rounds; the median time is printed, with the time per byte, for
//   - 10^4, 10^5 and 10^6 "{" with no "}" (each is typed as a plain character),
//   - the same lengths of ordinary text with tokens, and of text with characters the layout has
//     no key for (sent as Unicode input).
// A constant time per byte across the lengths is linear cost.
//
//   key_script_bench        prints one line per script and length
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "keys/key_script.h"
#include "keys/virtual_keys.h"

namespace {

const int kRounds = 7;

// A US keyboard, roughly: letters, digits, space and the braces have keys; everything else not.
short UsLikeKeyOfChar(char32_t ch) {
    if (ch >= 'a' && ch <= 'z') {
        return static_cast<short>(ch - 'a' + 'A');
    }
    if (ch >= 'A' && ch <= 'Z') {
        return static_cast<short>(0x100 | ch);
    }
    if ((ch >= '0' && ch <= '9') || ch == ' ') {
        return static_cast<short>(ch);
    }
    if (ch == '{') {
        return 0x1DB;
    }
    if (ch == '}') {
        return 0x1DD;
    }
    return -1;
}

uint16_t UsLikeScanOfKey(uint8_t keyCode) {
    return static_cast<uint16_t>(keyCode % 0x58 + 1);
}

Text Repeat(const Text& piece, size_t length) {
    Text script;
    script.reserve(length + piece.size());
    while (script.size() < length) {
        script += piece;
    }
    script.resize(length);
    return script;
}

// The median of kRounds translations of `script`, in seconds; `events` gets the event count.
double MedianSeconds(const Text& script, const KeyLayout& layout, size_t& events) {
    std::vector<double> times;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        events = TranslateKeyScript(script, layout).size();
        const auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double>(end - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main() {
    const KeyLayout layout = VirtualKeyLayout({UsLikeKeyOfChar, UsLikeScanOfKey, nullptr});
    struct Script {
        const char* name;
        Text piece;
    } const scripts[] = {
        {"open braces", "{"},
        {"text and tokens", "Hello World 42 {TAB}{LEFT}x{ENTER}"},
        {"Unicode input",
         "Gr\xC3\xBC\xC3\x9F"
         "e \xE2\x80\x94 5 \xE2\x82\xAC \xF0\x9F\x98\x80 "},
    };
    std::printf("%-16s %10s %12s %12s %10s\n", "script", "bytes", "events", "median ms", "ns/byte");
    for (const Script& s : scripts) {
        for (size_t length : {size_t{10000}, size_t{100000}, size_t{1000000}}) {
            const Text script = Repeat(s.piece, length);
            size_t events = 0;
            const double seconds = MedianSeconds(script, layout, events);
            std::printf("%-16s %10zu %12zu %12.3f %10.2f\n", s.name, length, events, seconds * 1000,
                        seconds * 1e9 / static_cast<double>(length));
        }
    }
    return 0;
}
