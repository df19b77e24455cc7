/*
 * Decides whether a word can be started: a word with a slash is tested as a path, any other is
 * tried in the folders of PATH in order until one holds an executable regular file.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "system/startable_program.h"

namespace {

bool IsExecutableFile(const Text& path) {
    // Folders usually carry the execute bit too, so access alone would accept them.
    struct stat facts {};
    return stat(path.c_str(), &facts) == 0 && S_ISREG(facts.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

Text PathVariable() {
    const char* value = std::getenv("PATH");
    return value == nullptr ? Text() : Text(value);
}

}  // namespace

bool IsStartableProgram(const Text& program) {
    if (program.empty()) {
        return false;
    }
    if (program.find('/') != Text::npos) {
        return IsExecutableFile(program);
    }
    const Text path = PathVariable();
    size_t start = 0;
    // With `<=` a trailing colon still gives its empty entry: in "/bin:" the second round starts
    // at 5, the size, and tries ".".
    while (start <= path.size()) {
        size_t end = path.find(':', start);
        if (end == Text::npos) {
            end = path.size();
        }
        // An empty entry is the current folder, as the shell reads it.
        const Text folder = end == start ? Text(".") : path.substr(start, end - start);
        if (IsExecutableFile(folder + "/" + program)) {
            return true;
        }
        start = end + 1;
    }
    return false;
}
