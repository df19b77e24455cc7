// A benchmark run by hand, not a test: reading a 10,000-line menu file held in memory
// through the program's own line reading (LineReaderOverMemory + ReadMenuLines) against a
// plain split of the same bytes with memchr, the least any line reading must do.
//
//   line_reader_bench            prints the allocations per line of both, checks that both
//                                give the same lines, and times a few rounds of each
//   line_reader_bench reader     reads once through the line reader only
//   line_reader_bench memchr     splits once with memchr only
//
// Instructions per byte come from callgrind: scripts/line_reader_callgrind.sh runs the last
// two forms under it, collecting only inside the function that does the reading.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "../alloc/counting_new.h"
#include "menu/line_reader.h"
#include "menu/menu_file.h"

namespace {

// A menu file as people write them: CR LF line ends, items of a few dozen bytes, a submenu
// now and then, indented lines, blank lines.
std::string MakeMenuFile(int lineCount) {
    std::string file;
    for (int k = 0; k < lineCount; ++k) {
        const std::string number = std::to_string(k);
        switch (k % 10) {
            case 0:
                file += ">Phrases " + number;
                break;
            case 4:
                file += "";
                break;
            case 7:
                file += "  Sign-off " + number + "=Best regards,{ENTER}Quickpick user";
                break;
            case 9:
                file += "<";
                break;
            default:
                file += "Entry number " + number + "=hello there " + number + "{TAB}{ENTER}";
        }
        file += "\r\n";
    }
    return file;
}

}  // namespace

// The two readings callgrind measures; their names are what scripts/line_reader_callgrind.sh
// collects inside.
extern "C" __attribute__((noinline)) void BenchReadThroughLineReader(const std::string* file,
                                                                     MenuLineList* lines) {
    MemoryBlocks memory{file->data(), file->size(), 0};
    LineReader reader = LineReaderOverMemory(memory);
    ReadMenuLines(reader, *lines);
}

extern "C" __attribute__((noinline)) void BenchSplitWithMemchr(const std::string* file,
                                                               std::vector<std::string>* lines) {
    const char* at = file->data();
    const char* end = at + file->size();
    while (at < end) {
        const void* found = std::memchr(at, '\n', static_cast<size_t>(end - at));
        const char* stop = found != nullptr ? static_cast<const char*>(found) : end;
        lines->push_back(std::string(at, stop));
        at = stop + 1;
    }
}

namespace {

// The memchr split's lines as the menu keeps them: without CR, trimmed, blanks dropped.
MenuLineList AsMenuLines(const std::vector<std::string>& split) {
    MenuLineList lines;
    for (std::string line : split) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const size_t first = line.find_first_not_of(' ');
        if (first == std::string::npos) {
            continue;
        }
        lines.push_back(line.substr(first, line.find_last_not_of(' ') - first + 1));
    }
    return lines;
}

template <typename Read>
double MicrosecondsPerRound(Read read, int rounds) {
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < rounds; ++k) {
        read();
    }
    const std::chrono::duration<double, std::micro> spent =
        std::chrono::steady_clock::now() - start;
    return spent.count() / rounds;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string file = MakeMenuFile(10000);
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "reader") {
        MenuLineList lines;
        BenchReadThroughLineReader(&file, &lines);
        std::printf("%zu bytes, %zu lines kept\n", file.size(), lines.size());
        return 0;
    }
    if (mode == "memchr") {
        std::vector<std::string> lines;
        BenchSplitWithMemchr(&file, &lines);
        std::printf("%zu bytes, %zu lines split\n", file.size(), lines.size());
        return 0;
    }

    size_t before = AllocationsSoFar();
    MenuLineList read;
    BenchReadThroughLineReader(&file, &read);
    const size_t readerAllocations = AllocationsSoFar() - before;
    before = AllocationsSoFar();
    std::vector<std::string> split;
    BenchSplitWithMemchr(&file, &split);
    const size_t memchrAllocations = AllocationsSoFar() - before;

    const bool same = AsMenuLines(split) == read;
    std::printf("menu file: %zu bytes, %zu lines, %zu kept\n", file.size(), split.size(),
                read.size());
    std::printf("allocations per line: line reader %.2f, memchr split %.2f\n",
                static_cast<double>(readerAllocations) / static_cast<double>(split.size()),
                static_cast<double>(memchrAllocations) / static_cast<double>(split.size()));
    std::printf("same lines: %s\n", same ? "yes" : "NO");

    const int rounds = 200;
    const double reader = MicrosecondsPerRound(
        [&] {
            MenuLineList lines;
            BenchReadThroughLineReader(&file, &lines);
        },
        rounds);
    const double memchrSplit = MicrosecondsPerRound(
        [&] {
            std::vector<std::string> lines;
            BenchSplitWithMemchr(&file, &lines);
        },
        rounds);
    std::printf("time per read: line reader %.1f us, memchr split %.1f us (ratio %.2f)\n", reader,
                memchrSplit, reader / memchrSplit);
    return same ? 0 : 1;
}
