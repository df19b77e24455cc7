/*
 * Turns values of the environment into folder and file names by string work alone; the functions
 * share no changing state and never touch the disk. Each folder value passes the same two steps, a
 * test for a leading '/' and a cut of its trailing slashes, so that exactly one slash joins what
 * is appended. An unset variable handed in as "" fails the first test and falls through to the
 * next choice.
 */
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

Text LockNameOfDisplay(const Text& display) {
    Text name = display;
    // host:D.S -> host:D, where D and S are numbers: every screen of a server shares its lock.
    const size_t colon = name.rfind(':');
    if (colon != Text::npos) {
        // Searched from the last colon on, so the dots of a host name do not count: "a.b:0" has no
        // screen part and ends as "a.b_0".
        const size_t dot = name.find('.', colon);
        const auto digits = [&name](size_t from, size_t to) {
            // An empty run is no number: ":0." keeps its dot and gives "0.".
            if (from >= to) {
                return false;
            }
            for (size_t i = from; i < to; ++i) {
                if (name[i] < '0' || name[i] > '9') {
                    return false;
                }
            }
            return true;
        };
        if (dot != Text::npos && digits(colon + 1, dot) && digits(dot + 1, name.size())) {
            name.erase(dot);
        }
        // Without this a local ":0" would become "_0" in the loop below.
        if (colon == 0) {
            name.erase(0, 1);
        }
    }
    for (char& c : name) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '.';
        // A '/' is replaced too, so the name stays a single path component.
        if (!kept) {
            c = '_';
        }
    }
    return name.empty() ? Text("default") : name;
}

LockPlace LockPlaceOf(const Text& xdgRuntimeDir, const Text& tmpDir, uint32_t userId,
                      const Text& display) {
    LockPlace place;
    place.FileName = "quickpick-" + LockNameOfDisplay(display) + ".lock";
    if (IsAbsolute(xdgRuntimeDir)) {
        place.Folder = WithoutTrailingSlashes(xdgRuntimeDir) + "/";
        return place;
    }
    // A root "/" is cut to "", and the slash added below makes it "/quickpick-1000/".
    const Text temporary = IsAbsolute(tmpDir) ? WithoutTrailingSlashes(tmpDir) : Text("/tmp");
    place.Folder = temporary + "/quickpick-" + std::to_string(userId) + "/";
    place.PrivateFolder = true;
    return place;
}

Text ExecutablePathOfProcLink(const Text& linkTarget) {
    const Text mark = kDeletedMark;
    // Strictly longer, so a target that is nothing but the mark comes back whole rather than
    // empty.
    if (linkTarget.size() > mark.size() &&
        linkTarget.compare(linkTarget.size() - mark.size(), mark.size(), mark) == 0) {
        return linkTarget.substr(0, linkTarget.size() - mark.size());
    }
    return linkTarget;
}
