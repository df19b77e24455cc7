/*
 * Checks how a newly started program hands its start over to one already running, and how the
 * running one caches menu files. HandoverPlaceOf and HandoverDisplayOf settle where the two meet,
 * and HandoverMessage and ReadHandoverMessage carry the start moment across. AnswerHandover
 * decides from a set of facts, while AnswerConnection first fills in who the peer is by asking a
 * reader passed to it. MenuCache is tested separately, with made-up file stamps and times instead
 * of real files.
 */
#include "system/handover.h"

#include <gtest/gtest.h>

#include "menu/menu_cache.h"

namespace {

TEST(HandoverPlaceOf, LiesBesideTheLockAndFitsASocketAddress) {
    const LockPlace runtime = HandoverPlaceOf("/run/user/1000", "", 1000, ":0.0");
    EXPECT_EQ(runtime.Folder, "/run/user/1000/");
    EXPECT_FALSE(runtime.PrivateFolder);
    EXPECT_EQ(runtime.FileName, "quickpick-0.socket");

    // Without a runtime folder the socket falls back just as the lock does, into the user's
    // private folder.
    const LockPlace temporary = HandoverPlaceOf("", "", 1000, "localhost:10.0");
    EXPECT_EQ(temporary.Folder, "/tmp/quickpick-1000/");
    EXPECT_TRUE(temporary.PrivateFolder);
    EXPECT_EQ(temporary.FileName, "quickpick-localhost_10.socket");

    // 107 bytes in all still fit; one more cannot be bound or reached.
    const Text folder = "/" + Text(107 - 1 - 1 - Text("quickpick-0.socket").size(), 'r');
    // The name has 18 characters, so the folder is a slash and 87 letters. With the slash in
    // between that makes 88 + 1 + 18 = 107, exactly the limit.
    EXPECT_EQ((folder + "/" + "quickpick-0.socket").size(), kSocketPathLimit);
    EXPECT_EQ(HandoverPlaceOf(folder, "", 1, ":0").FileName, "quickpick-0.socket");
    // An empty file name is how a path that is too long is reported, so callers must check it
    // before using the place.
    EXPECT_EQ(HandoverPlaceOf(folder + "r", "", 1, ":0").FileName, "");
}

// A Wayland display name wins over the X one. Both programs have to pick by the same rule, or they
// would look for each other at different sockets.
TEST(HandoverDisplayOf, NamesTheSameDisplayOnBothSides) {
    EXPECT_EQ(HandoverDisplayOf("wayland-0", ":0"), "wayland-0");
    EXPECT_EQ(HandoverDisplayOf("", ":1"), ":1");
    EXPECT_EQ(HandoverDisplayOf("", ""), "");
}

TEST(HandoverMessage, CarriesTheStartMomentAndNothingElseIsRead) {
    uint64_t start = 7;
    // Zero and the largest 64-bit value are included because both are valid moments; neither may
    // be taken as a sign of failure.
    for (const uint64_t moment : {uint64_t{0}, uint64_t{1234}, UINT64_MAX}) {
        ASSERT_TRUE(ReadHandoverMessage(HandoverMessage(moment), start)) << moment;
        EXPECT_EQ(start, moment);
    }
    const char* refused[] = {
        "",
        "quickpick 1 \n",
        "quickpick 1 12",    // cut before its end
        "quickpick 2 12\n",  // another version
        "quickpick 1 1x2\n",
        "quickpick 1 -12\n",
        "quickpick 1 123456789012345678901\n",  // more than 64 bits
        "QUICKPICK 1 12\n",
        "quickpick 1 12\nmore",
    };
    for (const char* message : refused) {
        // Reset before each message, so that the check below shows a refused message leaves the
        // output as it was.
        start = 7;
        EXPECT_FALSE(ReadHandoverMessage(message, start)) << message;
        EXPECT_EQ(start, 7u) << message;
    }
}

// The starting point of the answer tests: on its own it is answered with Run. The start moment is
// 5000, which the rows about the last run's end are measured against. A test changes just the
// fields it is about.
HandoverFacts IdleFacts() {
    HandoverFacts facts;
    facts.PeerKnown = true;
    facts.PeerUserId = 1000;
    facts.OwnUserId = 1000;
    facts.Message = HandoverMessage(5000);
    return facts;
}

TEST(AnswerHandover, RunsForTheOwnUserOnlyAndNeverSavesAStartForLater) {
    // Who is asking is judged before whether a run is on: another user gets Refused even while a
    // menu is open, and so does not learn that the program is busy.
    const struct {
        const char* label;
        void (*change)(HandoverFacts&);
        HandoverAnswer expected;
    } rows[] = {
        {"own user, idle", [](HandoverFacts&) {}, HandoverAnswer::Run},
        {"another user", [](HandoverFacts& f) { f.PeerUserId = 1001; }, HandoverAnswer::Refused},
        {"root is another user too", [](HandoverFacts& f) { f.PeerUserId = 0; },
         HandoverAnswer::Refused},
        {"credentials unreadable", [](HandoverFacts& f) { f.PeerKnown = false; },
         HandoverAnswer::Refused},
        {"not our message", [](HandoverFacts& f) { f.Message = "GET / HTTP/1.0\n"; },
         HandoverAnswer::Refused},
        {"another user while busy",
         [](HandoverFacts& f) {
             f.PeerUserId = 1;
             f.RunOn = true;
         },
         HandoverAnswer::Refused},
        {"a menu is open", [](HandoverFacts& f) { f.RunOn = true; }, HandoverAnswer::Busy},
        {"started while the last run was on",
         [](HandoverFacts& f) {
             // The start at 5000 lies before the end at 5001, so the user asked while the earlier
             // run was still on. The start is answered Busy instead of running late.
             f.AnyRunEnded = true;
             f.LastRunEndMs = 5001;
         },
         HandoverAnswer::Busy},
        {"started after the last run ended",
         [](HandoverFacts& f) {
             // Equal moments count as started afterwards, so the boundary case runs.
             f.AnyRunEnded = true;
             f.LastRunEndMs = 5000;
         },
         HandoverAnswer::Run},
        {"no run yet, clock near zero", [](HandoverFacts& f) { f.Message = HandoverMessage(0); },
         HandoverAnswer::Run},
    };
    for (const auto& row : rows) {
        // Built anew for each row, so one row's change cannot leak into the next.
        HandoverFacts facts = IdleFacts();
        row.change(facts);
        EXPECT_EQ(AnswerHandover(facts), row.expected) << row.label;
    }
}

TEST(AnswerConnection, AsksTheCredentialReadAboutThatConnection) {
    // No connection has this number, so 17 afterwards proves that the reader was called, and with
    // the connection that was passed in.
    int asked = -1;
    const auto otherUser = [&asked](int connection, uint32_t& user) {
        asked = connection;
        user = 1001;
        return true;
    };
    const auto ownUser = [](int, uint32_t& user) {
        user = 1000;
        return true;
    };
    const auto unreadable = [](int, uint32_t& user) {
        user = 1000;  // what a failed read may leave behind must not count
        return false;
    };
    HandoverFacts facts = IdleFacts();
    facts.PeerUserId = 1000;  // whatever the caller left there is not believed
    EXPECT_EQ(AnswerConnection(17, otherUser, facts), HandoverAnswer::Refused);
    EXPECT_EQ(asked, 17);
    EXPECT_EQ(AnswerConnection(17, ownUser, facts), HandoverAnswer::Run);
    EXPECT_EQ(AnswerConnection(17, unreadable, facts), HandoverAnswer::Refused);
    // A default-constructed reader is refused as well: without an answer about the peer there is
    // no run.
    EXPECT_EQ(AnswerConnection(17, PeerUserReader(), facts), HandoverAnswer::Refused);
}

// A moment well after every stamp of these tests: the lines count as settled.
const int64_t kLater = 1000 * MenuCache::kSettleNs;

// Sets both times to the same moment. Tests about a status change alone, such as a chmod,
// overwrite ChangedNs afterwards.
FileStamp Stamp(uint64_t inode, int64_t size, int64_t modified) {
    FileStamp stamp;
    stamp.Device = 2049;
    stamp.Inode = inode;
    stamp.Size = size;
    stamp.ModifiedNs = modified;
    stamp.ChangedNs = modified;
    return stamp;
}

// An entry is found only if the path and each of the five stamp fields match. Every row but the
// first differs from the kept entry in one respect, so a comparison left out of the cache makes a
// row fail.
TEST(MenuCache, GivesLinesOnlyForTheVeryFileTheyWereReadFrom) {
    MenuCache cache;
    const MenuLineList lines{"One=one", "Two=two"};
    cache.Keep("/m/a.pop", Stamp(10, 20, 100), kLater, lines);
    MenuLineList got{"untouched"};
    const struct {
        const char* label;
        Text path;
        FileStamp stamp;
        bool found;
    } rows[] = {
        {"same file", "/m/a.pop", Stamp(10, 20, 100), true},
        {"rewritten, same size, within the same second", "/m/a.pop", Stamp(10, 20, 101), false},
        {"grown", "/m/a.pop", Stamp(10, 21, 100), false},
        {"replaced by a rename", "/m/a.pop", Stamp(11, 20, 100), false},
        {"status changed (chmod, a hard link)", "/m/a.pop",
         [] {
             FileStamp s = Stamp(10, 20, 100);
             s.ChangedNs = 150;
             return s;
         }(),
         false},
        {"another device", "/m/a.pop",
         [] {
             FileStamp s = Stamp(10, 20, 100);
             s.Device = 1;
             return s;
         }(),
         false},
        {"another file", "/m/b.pop", Stamp(10, 20, 100), false},
    };
    for (const auto& row : rows) {
        // Refilled each time, because a miss has to leave the caller's lines alone and an earlier
        // hit would hide a violation.
        got = {"untouched"};
        EXPECT_EQ(cache.Find(row.path, row.stamp, got), row.found) << row.label;
        EXPECT_EQ(got, row.found ? lines : MenuLineList{"untouched"}) << row.label;
    }
    // Keeping the same path again replaces the entry, so the old stamp no longer finds anything.
    cache.Keep("/m/a.pop", Stamp(11, 3, 200), kLater, {"New=new"});
    EXPECT_FALSE(cache.Find("/m/a.pop", Stamp(10, 20, 100), got));
    ASSERT_TRUE(cache.Find("/m/a.pop", Stamp(11, 3, 200), got));
    EXPECT_EQ(got, MenuLineList{"New=new"});
    cache.Forget("/m/a.pop");
    EXPECT_FALSE(cache.Find("/m/a.pop", Stamp(11, 3, 200), got));
}

// Lines count only if they were read at least kSettleNs after the later of the file's two times.
// Exactly kSettleNs is enough.
TEST(MenuCache, TrustsNoLinesReadTooSoonAfterTheFileChanged) {
    // Written at 5 s: read 0.2 s later it may still change within the same clock tick with
    // no trace in its stamp; read a second later it is settled.
    const int64_t written = 5 * MenuCache::kSettleNs;
    FileStamp stamp = Stamp(10, 20, written);
    stamp.ChangedNs = written;
    MenuLineList got;
    MenuCache cache;
    cache.Keep("/m/a.pop", stamp, written + MenuCache::kSettleNs / 5, {"Old=old"});
    EXPECT_FALSE(cache.Find("/m/a.pop", stamp, got));
    cache.Keep("/m/a.pop", stamp, written + MenuCache::kSettleNs, {"Old=old"});
    EXPECT_TRUE(cache.Find("/m/a.pop", stamp, got));
    // The write is a full kSettleNs old at the time of reading, but the status change only half of
    // that, so the lines are not given out.
    stamp.ChangedNs = written + MenuCache::kSettleNs / 2;  // a chmod after the write
    cache.Keep("/m/a.pop", stamp, written + MenuCache::kSettleNs, {"Old=old"});
    EXPECT_FALSE(cache.Find("/m/a.pop", stamp, got));
}

TEST(MenuCache, KeepsABoundedNumberOfFilesDroppingTheOneUsedLongestAgo) {
    MenuCache cache;
    for (size_t i = 0; i < MenuCache::kMaxFiles; ++i) {
        cache.Keep("/m/" + std::to_string(i), Stamp(i, 1, 1), kLater, {"x"});
    }
    MenuLineList got;
    ASSERT_TRUE(cache.Find("/m/0", Stamp(0, 1, 1), got));  // now used last: it stays
    // Three times the capacity pushes out everything that is not used in between. The lookup after
    // each insertion keeps /m/0 recent, while /m/1 is not touched again and has to go.
    for (size_t i = 0; i < 3 * MenuCache::kMaxFiles; ++i) {
        cache.Keep("/m/new" + std::to_string(i), Stamp(i, 1, 1), kLater, {"y"});
        ASSERT_TRUE(cache.Find("/m/0", Stamp(0, 1, 1), got));
        EXPECT_LE(cache.Size(), MenuCache::kMaxFiles);
    }
    EXPECT_FALSE(cache.Find("/m/1", Stamp(1, 1, 1), got));
    // Keeping a file again replaces its entry, it does not take a second place.
    const size_t size = cache.Size();
    // The stamp differs from the one kept before, so this is a real replacement under the same
    // path and the count must not move.
    cache.Keep("/m/0", Stamp(0, 2, 2), kLater, {"z"});
    EXPECT_EQ(cache.Size(), size);
}

}  // namespace
