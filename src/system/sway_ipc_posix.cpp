/*
 * Asks sway for its window tree over a Unix stream socket: it connects, sends a header without
 * payload, then reads the answer's header and as many bytes as that announces. ReadAll gathers
 * both, since a stream may deliver them in pieces. A failure at any step gives an empty text.
 */
#include "system/sway_ipc_posix.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace {

const char kMagic[] = "i3-ipc";
const uint32_t kGetTree = 4;
const int kAnswerWaitMs = 1000;

// Reads exactly `size` bytes; false on an error, the end of the stream or a silent sway.
bool ReadAll(int fd, char* into, size_t size) {
    while (size > 0) {
        pollfd readable{fd, POLLIN, 0};
        // The wait starts anew for each piece, so a long answer that keeps arriving is not cut
        // off.
        if (poll(&readable, 1, kAnswerWaitMs) <= 0) {
            return false;
        }
        const ssize_t got = read(fd, into, size);
        if (got <= 0) {
            return false;
        }
        into += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

// The message frame: the magic, the payload's length and the type, in the host's byte order.
Text Header(uint32_t length, uint32_t type) {
    // The array's size counts its ending null, which is not part of the frame: 7 - 1 leaves six
    // bytes.
    Text header(kMagic, sizeof kMagic - 1);
    header.append(reinterpret_cast<const char*>(&length), sizeof length);
    header.append(reinterpret_cast<const char*>(&type), sizeof type);
    return header;
}

}  // namespace

Text SwayTreeAt(const Text& socketPath) {
    sockaddr_un address{};
    // A path as long as sun_path is refused too, since the zeroed array must keep one byte as the
    // terminator.
    if (socketPath.empty() || socketPath.size() >= sizeof address.sun_path) {
        return Text();
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return Text();
    }
    Text answer;
    const Text request = Header(0, kGetTree);
    // Six bytes of magic, four of length and four of type, 14 in all.
    char header[sizeof kMagic - 1 + 8];
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size()) &&
        ReadAll(fd, header, sizeof header) && std::memcmp(header, kMagic, sizeof kMagic - 1) == 0) {
        uint32_t length = 0;
        // Copied bytewise because the length sits at offset 6, which is not aligned for a
        // uint32_t.
        std::memcpy(&length, header + sizeof kMagic - 1, sizeof length);
        answer.resize(length);
        if (!ReadAll(fd, &answer[0], length)) {
            // The buffer already has its full size, so a partly read payload would otherwise pass
            // for an answer.
            answer.clear();
        }
    }
    close(fd);
    return answer;
}
