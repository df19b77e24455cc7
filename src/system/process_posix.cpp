/*
 * Each function asks the system with one call and turns a failure into an empty text.
 */
#include "system/process_posix.h"

#include <unistd.h>

#include <string>
#include <vector>

#include "system/desktop_paths.h"

Text ExecutableOfProcess(uint32_t pid) {
    if (pid == 0) {
        return Text();
    }
    const std::string link = "/proc/" + std::to_string(pid) + "/exe";
    std::vector<char> target(4096);
    const ssize_t length = readlink(link.c_str(), target.data(), target.size());
    // readlink adds no ending null and cuts a long target without an error, so a result filling
    // all 4096 bytes is refused as possibly cut.
    if (length <= 0 || static_cast<size_t>(length) >= target.size()) {
        return Text();
    }
    return ExecutablePathOfProcLink(Text(target.data(), static_cast<size_t>(length)));
}

Text ThisHostName() {
    char name[256] = {};
    // The last byte is held back and stays zero, so the name is terminated even if it was cut.
    if (gethostname(name, sizeof name - 1) != 0) {
        return Text();
    }
    return Text(name);
}
