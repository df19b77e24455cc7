// The quickpick command: what a shortcut runs. When a resident Quickpick of this user and
// display listens (quickpick --resident), the command only hands it the moment it started and
// ends: the resident shows the menu. Otherwise, and for any argument, it becomes the whole
// program (lib/quickpick/quickpick beside the folder of this one), which runs the menu itself.
//
// It links nothing but the C library (the C++ runtime is linked in statically), so that the
// hand-over costs a process start and one socket exchange, not the loading of GTK.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "system/handover.h"
#include "system/handover_socket_posix.h"

namespace {

// The longest the command waits for the resident's answer, connection included. A resident
// that answers takes well under a millisecond; one that does not answer in this time is hung
// or busy typing, and the whole program then runs (it finds the single-instance lock held
// while a run is on).
const uint32_t kHandoverBoundMs = 300;

// The whole program, from the folder of this one: ../lib/quickpick/quickpick.
const char kProgramBesideUs[] = "/../lib/quickpick/quickpick";

Text EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? Text() : Text(value);
}

// True when the resident took this start: it shows the menu, or does nothing because its
// menu is open already.
bool ResidentTookIt(uint64_t startMs) {
    const Text display =
        HandoverDisplayOf(EnvironmentValue("WAYLAND_DISPLAY"), EnvironmentValue("DISPLAY"));
    if (display.empty()) {
        return false;
    }
    const uint32_t user = static_cast<uint32_t>(getuid());
    const LockPlace place = HandoverPlaceOf(EnvironmentValue("XDG_RUNTIME_DIR"),
                                            EnvironmentValue("TMPDIR"), user, display);
    HandoverAnswer answer = HandoverAnswer::Refused;
    return !place.FileName.empty() &&
           HandOverToResident(place.Folder + place.FileName, HandoverMessage(startMs), user,
                              kHandoverBoundMs, answer) &&
           answer != HandoverAnswer::Refused;
}

// The path of the whole program; "" when this program's own path cannot be read.
Text WholeProgram() {
    char self[4096];
    const ssize_t size = readlink("/proc/self/exe", self, sizeof self - 1);
    if (size <= 0) {
        return Text();
    }
    Text folder(self, static_cast<size_t>(size));
    folder.erase(folder.rfind('/'));
    return folder + kProgramBesideUs;
}

}  // namespace

int main(int argc, char** argv) {
    const uint64_t startMs = MonotonicMs();
    if (argc <= 1 && ResidentTookIt(startMs)) {
        return 0;
    }
    const Text program = WholeProgram();
    if (!program.empty()) {
        execv(program.c_str(), argv);
    }
    std::fprintf(stderr, "quickpick: cannot start %s: %s\n", program.c_str(), std::strerror(errno));
    return 1;
}
