#include "system/instance_lock_posix.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The folder of the lock, opened: made private to `userId` when the place asks for it; -1
// when it cannot be opened, or a private folder is someone else's, open to others, or a link.
int OpenLockFolder(const LockPlace& place, uint32_t userId) {
    if (place.PrivateFolder) {
        mkdir(place.Folder.c_str(), 0700);  // EEXIST: what is there is checked below
    }
    // A private folder without its trailing slash, so that O_NOFOLLOW refuses a link in its own
    // name; the runtime folder is the session's and may be reached through one.
    Text path = place.Folder;
    while (place.PrivateFolder && path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    const int noFollow = place.PrivateFolder ? O_NOFOLLOW : 0;
    const int folder = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | noFollow);
    if (folder < 0 || !place.PrivateFolder) {
        return folder;
    }
    struct stat facts {};
    if (fstat(folder, &facts) != 0 || facts.st_uid != userId || (facts.st_mode & 077) != 0) {
        close(folder);
        return -1;
    }
    return folder;
}

}  // namespace

bool InstanceLock::Claim(const LockPlace& place, uint32_t userId) {
    Release();
    const int folder = OpenLockFolder(place, userId);
    if (folder < 0) {
        return true;
    }
    const int descriptor = openat(folder, place.FileName.c_str(),
                                  O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    close(folder);
    if (descriptor < 0) {
        return true;
    }
    struct stat facts {};
    if (fstat(descriptor, &facts) != 0 || facts.st_uid != userId || !S_ISREG(facts.st_mode)) {
        close(descriptor);
        return true;
    }
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        close(descriptor);
        return false;
    }
    descriptor_ = descriptor;
    return true;
}

void InstanceLock::Release() {
    if (descriptor_ >= 0) {
        close(descriptor_);
        descriptor_ = -1;
    }
}
