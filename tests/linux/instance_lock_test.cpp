// The single-instance lock on a real file system, in folders of the test's own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "system/instance_lock_posix.h"

namespace {

const uint32_t kMe = static_cast<uint32_t>(getuid());

// A fresh folder for one test, removed with everything in it afterwards.
class LockFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/qp-lock-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + root_ + "'").c_str()); }

    LockPlace PrivatePlace() const { return {root_ + "/quickpick-u/", true, "quickpick-0.lock"}; }

    std::string root_;
};

TEST_F(LockFolder, OneHolderAtATimeAndFreeAgainOnceReleased) {
    InstanceLock first;
    InstanceLock second;
    EXPECT_TRUE(first.Claim(PrivatePlace(), kMe));
    EXPECT_TRUE(first.Holds());
    EXPECT_FALSE(second.Claim(PrivatePlace(), kMe)) << "a second run while the first holds it";
    EXPECT_FALSE(second.Holds());
    first.Release();
    EXPECT_TRUE(second.Claim(PrivatePlace(), kMe));
    EXPECT_TRUE(second.Holds());

    struct stat facts {};
    ASSERT_EQ(stat(PrivatePlace().Folder.c_str(), &facts), 0);
    EXPECT_EQ(facts.st_mode & 0777, 0700u) << "the private folder is the user's alone";
}

TEST_F(LockFolder, EachDisplayHasALockOfItsOwn) {
    InstanceLock first;
    InstanceLock second;
    LockPlace other = PrivatePlace();
    other.FileName = "quickpick-1.lock";
    EXPECT_TRUE(first.Claim(PrivatePlace(), kMe));
    EXPECT_TRUE(second.Claim(other, kMe));
    EXPECT_TRUE(first.Holds());
    EXPECT_TRUE(second.Holds());
}

// What another user (or a mistake) left where the lock goes never stops a run: the run goes on
// without the guard, and nothing hangs.
TEST_F(LockFolder, ALockPlaceThatIsNotTheUsersOwnStopsNoRunAndIsNotTaken) {
    const LockPlace place = PrivatePlace();
    const struct {
        const char* what;
        std::string prepare;  // a shell command run first
        uint32_t user;
    } rows[] = {
        {"the private folder belongs to someone else", "mkdir -m 700 '" + place.Folder + "'",
         kMe + 1},
        {"the private folder is open to others", "mkdir -m 755 '" + place.Folder + "'", kMe},
        {"the private folder is a link",
         "mkdir -m 700 '" + root_ + "/elsewhere' && ln -s '" + root_ + "/elsewhere' '" + root_ +
             "/quickpick-u'",
         kMe},
        {"the lock file is a link",
         "mkdir -m 700 '" + place.Folder + "' && ln -s /dev/null '" + place.Folder +
             place.FileName + "'",
         kMe},
        {"the lock file is a pipe",
         "mkdir -m 700 '" + place.Folder + "' && mkfifo '" + place.Folder + place.FileName + "'",
         kMe},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        std::system(("rm -rf '" + root_ + "'/*").c_str());
        ASSERT_EQ(std::system(row.prepare.c_str()), 0);
        InstanceLock lock;
        EXPECT_TRUE(lock.Claim(place, row.user)) << "the run must go on";
        EXPECT_FALSE(lock.Holds());
    }
}

TEST_F(LockFolder, ALockFileOfAnotherUserInTheRuntimeFolderIsNotTaken) {
    const LockPlace place{root_ + "/", false, "quickpick-0.lock"};
    InstanceLock mine;
    ASSERT_TRUE(mine.Claim(place, kMe));
    ASSERT_TRUE(mine.Holds());
    // The same file, asked for by another user id: it is not that user's.
    InstanceLock theirs;
    EXPECT_TRUE(theirs.Claim(place, kMe + 1));
    EXPECT_FALSE(theirs.Holds());
}

TEST_F(LockFolder, NoFolderToPutItInStopsNoRun) {
    const LockPlace place{root_ + "/missing/deeper/", true, "quickpick-0.lock"};
    InstanceLock lock;
    EXPECT_TRUE(lock.Claim(place, kMe));
    EXPECT_FALSE(lock.Holds());
}

}  // namespace
