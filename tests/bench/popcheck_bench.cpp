// A benchmark run by hand, not a test: popcheck's wall time, peak memory and output size over
// menu files made to be as hard for it as a file within the 16 MiB limit can be. Each file is
// written to a scratch folder, popcheck is started on it as a process of its own (its output
// read through a pipe and counted), and the peak memory is the one the system accounts to
// that process when it ends (getrusage's ru_maxrss, from wait4). A run that goes beyond the
// time or memory bound is ended and says so, so that a checker whose cost grows with the
// square of the file shows up without taking the machine down.
//
//   popcheck_bench [--runs N] [--popcheck PATH] [--only KIND] [--seconds S] [--memory-mb M]
//
// Prints one row per kind of file: its size, then the median wall time, the largest peak
// memory and the output's size over N runs (3 unless told), and popcheck's exit status.
// PATH defaults to the optimised popcheck that the host preset builds beside this program.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const size_t kLimit = static_cast<size_t>(16) << 20;  // the largest menu file that is read

// A kind of file. Its bytes are made and written by a child process of their own when it is
// its turn, so that the benchmark stays small: the peak memory of a forked child starts from
// what it shares with its parent.
struct BenchFile {
    const char* kind;
    const char* shape;
    std::string (*make)();
};

// `head`, then `line` as often as it fits within `size` bytes, then `tail`.
std::string Fill(const std::string& head, const std::string& line, const std::string& tail,
                 size_t size) {
    std::string bytes = head;
    bytes.reserve(size);
    const size_t room = size - std::min(size, head.size() + tail.size());
    const size_t count = room / line.size();
    for (size_t k = 0; k < count; ++k) {
        bytes += line;
    }
    bytes += tail;
    return bytes;
}

std::string Nested(int depth) {
    std::string lines;
    for (int k = 1; k <= depth; ++k) {
        lines += ">s" + std::to_string(k) + "\n";
    }
    return lines;
}

// Entries as people write them, in submenus of eight that open and close, up to the limit:
// a file with nothing to find.
std::string OrdinaryMenu() {
    std::string bytes;
    bytes.reserve(kLimit);
    for (int group = 0;; ++group) {
        std::string lines = ">Phrases " + std::to_string(group) + "\r\n";
        for (int k = 0; k < 8; ++k) {
            const std::string number = std::to_string(group * 8 + k);
            lines += "Entry number " + number + "=hello there " + number + "{TAB}{ENTER}\r\n";
        }
        lines += "<\r\n";
        if (bytes.size() + lines.size() > kLimit) {
            return bytes;
        }
        bytes += lines;
    }
}

std::string HalfLabel() {
    return std::string(kLimit / 2, 'a');
}

const BenchFile kFiles[] = {
    {"empty", "no bytes: the floor", [] { return std::string(); }},
    {"ordinary", "entries in submenus of eight", OrdinaryMenu},
    {"tokens 6 MB", "one line: x={x}{x}{x}...", [] { return Fill("x=", "{x}", "", 6000000); }},
    {"tokens", "one line: x={x}{x}{x}...", [] { return Fill("x=", "{x}", "", kLimit); }},
    {"lone CRs", "CR CR CR ...", [] { return std::string(kLimit, '\r'); }},
    {"deep nesting", ">s lines, never closed", [] { return Fill("", ">s\n", "", kLimit); }},
    {"access keys", "&A + 8 MiB label, then &A=x lines",
     [] { return Fill("&A" + HalfLabel() + "=x\n", "&A=x\n", "", kLimit); }},
    {"long title, too deep", "63 >, > + 8 MiB title, then >x lines",
     [] { return Fill(Nested(63) + ">" + HalfLabel() + "\n", ">x\n", "", kLimit); }},
};

bool WriteFile(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

const size_t kNotWritten = static_cast<size_t>(-1);

// Makes the file's bytes and writes them to `path` in a child process, so that this process
// never holds them, and returns their size (kNotWritten when that fails).
size_t WriteFileApart(const std::string& path, std::string (*make)()) {
    const pid_t child = fork();
    if (child < 0) {
        return kNotWritten;
    }
    if (child == 0) {
        _exit(WriteFile(path, make()) ? 0 : 1);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    struct stat facts {};
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || stat(path.c_str(), &facts) != 0) {
        return kNotWritten;
    }
    return static_cast<size_t>(facts.st_size);
}

struct RunResult {
    bool started = false;
    bool ended = false;  // ended by the bound
    int status = -1;     // the exit status, or -1
    double seconds = 0;
    long peakKilobytes = 0;
    size_t outputBytes = 0;
};

// Starts `program file` with its output (both streams) into a pipe that is read and counted,
// under a bound of `memoryBytes` of address space; ends it once `seconds` have gone by.
RunResult RunOnce(const std::string& program, const std::string& file, double seconds,
                  size_t memoryBytes) {
    RunResult result;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return result;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return result;
    }
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        dup2(pipeEnds[1], STDERR_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        const rlimit bound{static_cast<rlim_t>(memoryBytes), static_cast<rlim_t>(memoryBytes)};
        setrlimit(RLIMIT_AS, &bound);
        execl(program.c_str(), program.c_str(), file.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    result.started = true;
    const auto deadline = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                      std::chrono::duration<double>(seconds));
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) {
            kill(child, SIGKILL);
            result.ended = true;
            break;
        }
        pollfd readable{pipeEnds[0], POLLIN, 0};
        const int ready = poll(&readable, 1, static_cast<int>(std::min<long long>(left, 1000)));
        if (ready < 0 && errno != EINTR) {
            break;
        }
        if (ready <= 0) {
            continue;
        }
        const ssize_t got = read(pipeEnds[0], buffer.data(), buffer.size());
        if (got <= 0) {
            break;  // the end of the output: the program has closed it
        }
        result.outputBytes += static_cast<size_t>(got);
    }
    close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.peakKilobytes = usage.ru_maxrss;
    if (WIFEXITED(status)) {
        result.status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status) && WTERMSIG(status) != SIGKILL) {
        result.status = 128 + WTERMSIG(status);
    }
    return result;
}

// "12.3 MB", or "4.5 kB" below a megabyte, or "17 bytes".
std::string Size(double bytes) {
    char text[32];
    if (bytes >= 1e6) {
        std::snprintf(text, sizeof text, "%.1f MB", bytes / 1e6);
    } else if (bytes >= 1e3) {
        std::snprintf(text, sizeof text, "%.1f kB", bytes / 1e3);
    } else {
        std::snprintf(text, sizeof text, "%.0f bytes", bytes);
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    std::string program = QP_BENCH_POPCHECK;
    std::string only;
    int runs = 3;
    double seconds = 60;
    size_t memoryMegabytes = 4096;
    for (int k = 1; k + 1 < argc; k += 2) {
        const std::string option = argv[k];
        if (option == "--runs") {
            runs = std::max(1, std::atoi(argv[k + 1]));
        } else if (option == "--popcheck") {
            program = argv[k + 1];
        } else if (option == "--only") {
            only = argv[k + 1];
        } else if (option == "--seconds") {
            seconds = std::atof(argv[k + 1]);
        } else if (option == "--memory-mb") {
            memoryMegabytes = static_cast<size_t>(std::atol(argv[k + 1]));
        } else {
            std::fprintf(stderr, "unknown option %s\n", option.c_str());
            return 2;
        }
    }
    if (access(program.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "no popcheck to run at %s\n", program.c_str());
        return 2;
    }
    const char* temp = std::getenv("TMPDIR");
    std::string folder =
        std::string(temp != nullptr && *temp != '\0' ? temp : "/tmp") + "/popcheck_bench_XXXXXX";
    if (mkdtemp(&folder[0]) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }

    std::printf("popcheck: %s\n%d runs each; bound %.0f s and %zu MB of address space\n\n",
                program.c_str(), runs, seconds, memoryMegabytes);
    std::printf("| file | shape | size | wall (median) | peak memory | output | exit |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    std::fflush(stdout);
    int failures = 0;
    for (const BenchFile& file : kFiles) {
        if (!only.empty() && only != file.kind) {
            continue;
        }
        const std::string path = folder + "/bench.pop";
        const size_t size = WriteFileApart(path, file.make);
        if (size == kNotWritten) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            ++failures;
            continue;
        }
        std::vector<double> times;
        long peak = 0;
        size_t output = 0;
        int status = -1;
        bool ended = false;
        for (int run = 0; run < runs && !ended; ++run) {
            const RunResult result = RunOnce(program, path, seconds, memoryMegabytes << 20);
            if (!result.started) {
                ++failures;
                break;
            }
            times.push_back(result.seconds);
            peak = std::max(peak, result.peakKilobytes);
            output = std::max(output, result.outputBytes);
            status = result.status;
            ended = result.ended;
        }
        unlink(path.c_str());
        if (times.empty()) {
            continue;
        }
        std::sort(times.begin(), times.end());
        char wall[48];
        std::snprintf(wall, sizeof wall, "%s%.2f s", ended ? "> " : "", times[times.size() / 2]);
        std::string exit = status < 0 ? "killed" : std::to_string(status);
        if (ended) {
            exit = "ended at the time bound";
        } else if (status == 128 + SIGSEGV || status == 128 + SIGABRT) {
            exit += " (crashed, e.g. out of memory under the bound)";
        }
        std::printf("| %s | %s | %s | %s | %s | %s%s | %s |\n", file.kind, file.shape,
                    Size(static_cast<double>(size)).c_str(), wall,
                    Size(static_cast<double>(peak) * 1024).c_str(), ended ? ">= " : "",
                    Size(static_cast<double>(output)).c_str(), exit.c_str());
        std::fflush(stdout);
    }
    rmdir(folder.c_str());
    return failures == 0 ? 0 : 1;
}
