// The hand-over between the short-lived quickpick command and a resident Quickpick of the same
// user and display: where the resident listens, what the command says, and what the resident
// answers. Plain rules; the socket calls are in system/handover_socket_posix.h.
#pragma once

#include <cstdint>
#include <functional>

#include "system/desktop_paths.h"
#include "text/text.h"

// The longest path a Unix socket's address holds, without its closing zero byte.
const size_t kSocketPathLimit = 107;

// The resident's socket for `display`: "quickpick-DISPLAY.socket" in the lock's folder of
// LockPlaceOf (the runtime folder, or the user's private folder in the temporary folder); the
// place's FileName is the socket's. An empty FileName when the whole path would not fit into a
// socket address: there is then no resident to talk to.
// ("/run/user/1000", "", 1000, ":0") -> {"/run/user/1000/", false, "quickpick-0.socket"}
LockPlace HandoverPlaceOf(const Text& xdgRuntimeDir, const Text& tmpDir, uint32_t userId,
                          const Text& display);

// The display whose resident a command talks to, named the same way on both sides from the
// session's environment: WAYLAND_DISPLAY when set, else DISPLAY.
//   ("wayland-0", ":0") -> "wayland-0"; ("", ":1") -> ":1"
Text HandoverDisplayOf(const Text& waylandDisplay, const Text& x11Display);

// What the command sends: the moment it started, in milliseconds of the monotonic clock.
// 1234 -> "quickpick 1 1234\n"
Text HandoverMessage(uint64_t startMs);

// The start moment a message carries; false for anything HandoverMessage does not make
// (another version's message, a truncated one, stray bytes).
bool ReadHandoverMessage(const Text& message, uint64_t& startMs);

// The resident's one-byte answer: 'r' it runs the menu now; 'b' a run is on already (or the
// start came while one was on), so this start does nothing; 'x' refused (not the user's own,
// or not a message of ours). The command runs the menu itself only when no answer comes.
enum class HandoverAnswer : char { Run = 'r', Busy = 'b', Refused = 'x' };

// What the resident knows when a message arrives.
struct HandoverFacts {
    bool PeerKnown = false;     // the peer's credentials could be read
    uint32_t PeerUserId = 0;    // the peer's user, when known
    uint32_t OwnUserId = 0;     // the resident's user
    Text Message;               // the bytes received
    bool RunOn = false;         // a run of the resident is between its start and its end
    bool AnyRunEnded = false;   // some run has ended already
    uint64_t LastRunEndMs = 0;  // the moment the last run ended, on the command's clock
};

// The answer to one hand-over. Only a peer of the resident's own user is heard (an unknown
// peer is not); a start while a run is on, or one made before the last run ended (it waited
// in the queue while that run typed), does nothing: a shortcut is never saved up for later.
//   own user, idle -> Run; other user -> Refused; a menu open -> Busy
HandoverAnswer AnswerHandover(const HandoverFacts& facts);

// Reads the user of the process at the other end of `connection`; false when it cannot.
using PeerUserReader = std::function<bool(int connection, uint32_t& userId)>;

// Fills the peer's part of `facts` for `connection` through `readPeerUser` (the system's
// SO_PEERCRED read, or a test's) and answers.
HandoverAnswer AnswerConnection(int connection, const PeerUserReader& readPeerUser,
                                HandoverFacts facts);
