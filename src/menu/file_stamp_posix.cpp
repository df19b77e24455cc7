/*
 * Turns what stat reports for a path into a stamp, with times in the same nanosecond count as the
 * clock reading.
 */
#include "menu/file_stamp_posix.h"

#include <sys/stat.h>
#include <time.h>

namespace {

int64_t Nanoseconds(const timespec& time) {
    // Widened before multiplying, so a 32-bit time_t cannot overflow: 2 s and 5 ns -> 2000000005.
    return static_cast<int64_t>(time.tv_sec) * 1000000000 + static_cast<int64_t>(time.tv_nsec);
}

}  // namespace

bool ReadFileStamp(const Text& path, FileStamp& stamp) {
    struct stat facts {};
    // On failure `stamp` keeps its old contents.
    if (path.empty() || stat(path.c_str(), &facts) != 0) {
        return false;
    }
    stamp.Device = static_cast<uint64_t>(facts.st_dev);
    stamp.Inode = static_cast<uint64_t>(facts.st_ino);
    stamp.Size = static_cast<int64_t>(facts.st_size);
    stamp.ModifiedNs = Nanoseconds(facts.st_mtim);
    // Moves even when a program sets the modification time back.
    stamp.ChangedNs = Nanoseconds(facts.st_ctim);
    return true;
}

int64_t FileClockNowNs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return Nanoseconds(now);
}
