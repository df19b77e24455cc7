// The hand-over's Unix socket: the resident's listening end and the command's one exchange.
// What is said over it is decided in system/handover.h.
#pragma once

#include <cstdint>

#include "system/desktop_paths.h"
#include "system/handover.h"
#include "text/text.h"

// The milliseconds of the system's monotonic clock, the same in every process: the command's
// start moment and the resident's run ends are compared on it.
uint64_t MonotonicMs();

// The user of the process at the other end of a Unix socket connection (SO_PEERCRED); false
// when it cannot be read.
bool ReadPeerUserId(int connection, uint32_t& userId);

// The resident's socket, listening while this object lives; closing it removes the socket's
// file, so a command started afterwards finds no one and runs the menu itself.
class HandoverListener {
  public:
    HandoverListener() = default;
    ~HandoverListener() { Close(); }
    HandoverListener(const HandoverListener&) = delete;
    HandoverListener& operator=(const HandoverListener&) = delete;

    enum class Opened { Listening, AnotherListens, Failed };

    // Listens at `place` (its folder made private to `userId` when the place asks for it, the
    // socket's file mode 0600). A socket file that no one answers on is what a resident that
    // died left behind: it is replaced. One that answers belongs to a resident already running.
    Opened Open(const LockPlace& place, uint32_t userId);

    void Close();

    // The listening descriptor (non-blocking, closed on exec); -1 while closed.
    int Descriptor() const { return descriptor_; }

    // The next connection waiting (non-blocking, closed on exec); -1 when none is.
    int Accept();

  private:
    int descriptor_ = -1;
    Text path_;
    uint64_t device_ = 0;  // the socket file this object made, so Close removes only that one
    uint64_t inode_ = 0;
};

// Reads one message from `connection`, waiting at most `waitMs` for it to be complete (up to
// a newline, at most 64 bytes); what arrived by then, "" for nothing.
Text ReceiveHandoverMessage(int connection, uint32_t waitMs);

// Sends the answer's byte; false when the command has gone (it gave up waiting and runs the
// menu itself), in which case the resident must not run it too.
bool SendHandoverAnswer(int connection, HandoverAnswer answer);

// The command's side: connects to the socket at `path`, sends `message` and waits for the
// answer, all within `boundMs`. False when no resident took it: nothing listens there, the
// socket cannot be reached, the listener is not of user `userId` (a socket that someone else
// put in a shared temporary folder must not swallow the shortcut), or no answer came in time.
bool HandOverToResident(const Text& path, const Text& message, uint32_t userId, uint32_t boundMs,
                        HandoverAnswer& answer);
