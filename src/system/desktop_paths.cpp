#include "system/desktop_paths.h"

#include <string>

namespace {

bool IsAbsolute(const Text& path) {
    return !path.empty() && path[0] == '/';
}

// "/a/b//" -> "/a/b"; "/" -> ""
Text WithoutTrailingSlashes(Text path) {
    while (!path.empty() && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

const char kDeletedMark[] = " (deleted)";

}  // namespace

Text MenuFolderOf(const Text& xdgConfigHome, const Text& home) {
    if (IsAbsolute(xdgConfigHome)) {
        return WithoutTrailingSlashes(xdgConfigHome) + "/quickpick/";
    }
    if (IsAbsolute(home)) {
        return WithoutTrailingSlashes(home) + "/.config/quickpick/";
    }
    return Text();
}

Text LockFilePathOf(const Text& xdgRuntimeDir, const Text& tmpDir, uint32_t userId) {
    if (IsAbsolute(xdgRuntimeDir)) {
        return WithoutTrailingSlashes(xdgRuntimeDir) + "/quickpick.lock";
    }
    const Text folder = IsAbsolute(tmpDir) ? WithoutTrailingSlashes(tmpDir) : Text("/tmp");
    return folder + "/quickpick-" + std::to_string(userId) + ".lock";
}

Text ExecutablePathOfProcLink(const Text& linkTarget) {
    const Text mark = kDeletedMark;
    if (linkTarget.size() > mark.size() &&
        linkTarget.compare(linkTarget.size() - mark.size(), mark.size(), mark) == 0) {
        return linkTarget.substr(0, linkTarget.size() - mark.size());
    }
    return linkTarget;
}
