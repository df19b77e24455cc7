/*
 * Settles the hand-over by plain rules, without touching a socket: where the socket file lies,
 * what the command sends and what the resident answers. The writer and the reader of the message
 * share one head, so they stay in step. AnswerConnection adds the peer's user to the facts and
 * leaves the verdict to AnswerHandover.
 */
#include "system/handover.h"

#include <string>

namespace {

const char kMessageHead[] = "quickpick 1 ";

}  // namespace

LockPlace HandoverPlaceOf(const Text& xdgRuntimeDir, const Text& tmpDir, uint32_t userId,
                          const Text& display) {
    LockPlace place = LockPlaceOf(xdgRuntimeDir, tmpDir, userId, display);
    place.FileName = "quickpick-" + LockNameOfDisplay(display) + ".socket";
    if (place.Folder.size() + place.FileName.size() > kSocketPathLimit) {
        place.FileName.clear();
    }
    return place;
}

Text HandoverDisplayOf(const Text& waylandDisplay, const Text& x11Display) {
    return waylandDisplay.empty() ? x11Display : waylandDisplay;
}

Text HandoverMessage(uint64_t startMs) {
    return kMessageHead + std::to_string(startMs) + "\n";
}

bool ReadHandoverMessage(const Text& message, uint64_t& startMs) {
    const Text head = kMessageHead;
    // The +1 is the newline: at least one digit must stand before it.
    if (message.size() <= head.size() + 1 || message.compare(0, head.size(), head) != 0 ||
        message.back() != '\n') {
        return false;
    }
    const size_t digitsEnd = message.size() - 1;
    uint64_t value = 0;
    for (size_t i = head.size(); i < digitsEnd; ++i) {
        if (message[i] < '0' || message[i] > '9') {
            return false;
        }
        const auto digit = static_cast<uint64_t>(message[i] - '0');
        // Tested before multiplying, which would wrap: 18446744073709551616 fails at its last
        // digit, since 1844674407370955161 > (UINT64_MAX - 6) / 10.
        if (value > (UINT64_MAX - digit) / 10) {
            return false;  // more than a 64-bit count holds
        }
        value = value * 10 + digit;
    }
    startMs = value;
    return true;
}

HandoverAnswer AnswerHandover(const HandoverFacts& facts) {
    uint64_t startMs = 0;
    if (!facts.PeerKnown || facts.PeerUserId != facts.OwnUserId ||
        !ReadHandoverMessage(facts.Message, startMs)) {
        return HandoverAnswer::Refused;
    }
    // With the last run ended at 1000, a start at 999 is Busy and one at 1000 runs.
    if (facts.RunOn || (facts.AnyRunEnded && startMs < facts.LastRunEndMs)) {
        return HandoverAnswer::Busy;
    }
    return HandoverAnswer::Run;
}

HandoverAnswer AnswerConnection(int connection, const PeerUserReader& readPeerUser,
                                HandoverFacts facts) {
    uint32_t peer = 0;
    // An empty reader leaves the peer unknown, which ends as Refused.
    facts.PeerKnown = readPeerUser && readPeerUser(connection, peer);
    facts.PeerUserId = facts.PeerKnown ? peer : 0;
    return AnswerHandover(facts);
}
