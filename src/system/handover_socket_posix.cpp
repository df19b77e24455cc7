/*
 * Carries the hand-over across a Unix stream socket. HandoverListener, ReceiveHandoverMessage and
 * SendHandoverAnswer serve the resident, while the command makes its whole exchange in
 * HandOverToResident. The sockets are non-blocking and waits go through WaitFor with a deadline on
 * the monotonic clock, so several steps can share one time budget. Open notes the device and inode
 * of its socket file, and Close compares them before it removes anything.
 */
#include "system/handover_socket_posix.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Ample for HandoverMessage, whose longest text is 33 bytes: 12 of head, 20 digits and the
// newline.
const size_t kMessageLimit = 64;

bool AddressOf(const Text& path, sockaddr_un& address) {
    if (path.empty() || path.size() > kSocketPathLimit) {
        return false;
    }
    // The zero fill also ends the path, whose copy brings no closing zero; the length check above
    // leaves room for it.
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

int NewSocket() {
    return socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

// Waits until `descriptor` is ready for `events` or `deadline` (MonotonicMs) has passed.
bool WaitFor(int descriptor, short events, uint64_t deadline) {
    for (;;) {
        // The time left is worked out anew each round, so a signal that interrupts poll does not
        // lengthen the wait.
        const uint64_t now = MonotonicMs();
        if (now >= deadline) {
            return false;
        }
        pollfd watched{descriptor, events, 0};
        const int ready = poll(&watched, 1, static_cast<int>(deadline - now));
        // Also reached on POLLERR or POLLHUP, which poll reports unasked; the caller's next call
        // on the descriptor has to find the failure.
        if (ready > 0) {
            return true;
        }
        if (ready < 0 && errno != EINTR) {
            return false;
        }
    }
}

// Connects `descriptor` (non-blocking) to `address`, waiting until `deadline` at most.
bool ConnectBy(int descriptor, const sockaddr_un& address, uint64_t deadline) {
    if (connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        return true;
    }
    if (errno != EINPROGRESS && errno != EAGAIN && errno != EINTR) {
        return false;  // ECONNREFUSED: a socket file that no one listens on; ENOENT: none
    }
    // For an attempt in progress, writable only means that it has ended; SO_ERROR holds the
    // outcome.
    int failure = 0;
    socklen_t size = sizeof failure;
    return WaitFor(descriptor, POLLOUT, deadline) &&
           getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &failure, &size) == 0 && failure == 0;
}

// True when a process listens on the socket file at `path` now.
bool SomeoneListens(const sockaddr_un& address) {
    const int probe = NewSocket();
    if (probe < 0) {
        return false;
    }
    // The kernel completes the connection once it is queued, so a resident that is slow to accept
    // still counts as listening.
    const bool answered = ConnectBy(probe, address, MonotonicMs() + 200);
    close(probe);
    return answered;
}

// The folder for the socket, made private to `userId` when the place asks for it; false when
// it is missing or, being ours to make, is not the user's alone.
bool SocketFolderReady(const LockPlace& place, uint32_t userId) {
    if (!place.PrivateFolder) {
        return true;
    }
    mkdir(place.Folder.c_str(), 0700);  // EEXIST: what is there is checked below
    struct stat facts {};
    // The trailing slash is cut off because lstat would follow a link through it; without it a
    // link fails S_ISDIR. Mode 0700 passes, 0750 does not (0750 & 077 is 050).
    return lstat(place.Folder.substr(0, place.Folder.size() - 1).c_str(), &facts) == 0 &&
           S_ISDIR(facts.st_mode) && facts.st_uid == userId && (facts.st_mode & 077) == 0;
}

}  // namespace

uint64_t MonotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // 12 s and 345678901 ns give 12345.
    return static_cast<uint64_t>(now.tv_sec) * 1000u +
           static_cast<uint64_t>(now.tv_nsec) / 1000000u;
}

bool ReadPeerUserId(int connection, uint32_t& userId) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
        size != sizeof credentials) {
        return false;
    }
    userId = static_cast<uint32_t>(credentials.uid);
    return true;
}

HandoverListener::Opened HandoverListener::Open(const LockPlace& place, uint32_t userId) {
    // Lets go of an earlier socket first, so opening again leaks no descriptor.
    Close();
    sockaddr_un address{};
    const Text path = place.Folder + place.FileName;
    if (place.FileName.empty() || !AddressOf(path, address) || !SocketFolderReady(place, userId)) {
        return Opened::Failed;
    }
    // Must come before the unlink below, which would otherwise cut a live resident off from new
    // commands.
    if (SomeoneListens(address)) {
        return Opened::AnotherListens;
    }
    struct stat facts {};
    // Only a socket is removed. A file of another kind stays, and bind then fails on it.
    if (lstat(path.c_str(), &facts) == 0 && S_ISSOCK(facts.st_mode)) {
        unlink(path.c_str());  // left by a resident that died
    }
    const int descriptor = NewSocket();
    if (descriptor < 0) {
        return Opened::Failed;
    }
    // Made 0600 from the start: no moment in which another user could connect.
    const mode_t mask = umask(0177);
    const bool bound =
        bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    // The umask belongs to the whole process, so it is restored before the result is looked at.
    umask(mask);
    if (!bound || listen(descriptor, 8) != 0 || lstat(path.c_str(), &facts) != 0) {
        close(descriptor);
        return Opened::Failed;
    }
    descriptor_ = descriptor;
    path_ = path;
    device_ = facts.st_dev;
    inode_ = facts.st_ino;
    return Opened::Listening;
}

void HandoverListener::Close() {
    // Makes a second Close harmless, as Open and the destructor both call it.
    if (descriptor_ < 0) {
        return;
    }
    // A newer resident may have replaced the file meanwhile: only our own is removed.
    struct stat facts {};
    if (lstat(path_.c_str(), &facts) == 0 && facts.st_dev == device_ && facts.st_ino == inode_) {
        unlink(path_.c_str());
    }
    close(descriptor_);
    descriptor_ = -1;
}

int HandoverListener::Accept() {
    if (descriptor_ < 0) {
        return -1;
    }
    // On Linux the accepted socket does not inherit these flags. If it blocked, recv in
    // ReceiveHandoverMessage could outlast its deadline.
    return accept4(descriptor_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
}

Text ReceiveHandoverMessage(int connection, uint32_t waitMs) {
    const uint64_t deadline = MonotonicMs() + waitMs;
    Text message;
    char block[kMessageLimit];
    // A stream may deliver the message in pieces, so reading goes on to the newline or the limit.
    while (message.size() < kMessageLimit && (message.empty() || message.back() != '\n')) {
        const ssize_t got = recv(connection, block, kMessageLimit - message.size(), 0);
        if (got > 0) {
            message.append(block, static_cast<size_t>(got));
            continue;
        }
        // Zero means the peer closed its end. Whatever the reason for stopping, a text without its
        // newline is later turned down by ReadHandoverMessage.
        if (got == 0 || (errno != EAGAIN && errno != EINTR) ||
            !WaitFor(connection, POLLIN, deadline)) {
            break;
        }
    }
    return message;
}

bool SendHandoverAnswer(int connection, HandoverAnswer answer) {
    const char byte = static_cast<char>(answer);
    // Without MSG_NOSIGNAL, a command that has gone would raise SIGPIPE, which by default ends the
    // process.
    return send(connection, &byte, 1, MSG_NOSIGNAL) == 1;
}

bool HandOverToResident(const Text& path, const Text& message, uint32_t userId, uint32_t boundMs,
                        HandoverAnswer& answer) {
    sockaddr_un address{};
    if (!AddressOf(path, address)) {
        return false;
    }
    const uint64_t deadline = MonotonicMs() + boundMs;
    const int descriptor = NewSocket();
    if (descriptor < 0) {
        return false;
    }
    char byte = 0;
    uint32_t listener = 0;
    // The order matters: the listener's user is checked before the message is sent, and one
    // deadline spans both waits.
    const bool answered = ConnectBy(descriptor, address, deadline) &&
                          ReadPeerUserId(descriptor, listener) && listener == userId &&
                          send(descriptor, message.data(), message.size(), MSG_NOSIGNAL) ==
                              static_cast<ssize_t>(message.size()) &&
                          WaitFor(descriptor, POLLIN, deadline) &&
                          recv(descriptor, &byte, 1, 0) == 1;
    close(descriptor);
    // Checked before the cast, so `answer` only takes a named value. A refusal counts as an answer
    // too: the result is true, with Refused in `answer`.
    if (!answered || (byte != 'r' && byte != 'b' && byte != 'x')) {
        return false;
    }
    answer = static_cast<HandoverAnswer>(byte);
    return true;
}
