// Read-modify-write through Update must not lose a change made by another
// connection to the same file, in this process or another one.
#include "store/PreferenceStore.h"

#include "StoreTestFiles.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace busline {
namespace {

// Each Open makes a separate connection with its own cache, which lets one test play several users
// of the same file.
class PreferenceStoreTransaction : public ::testing::Test {
protected:
    PreferenceStore Open() { return PreferenceStore::Open(file_, test::AppendTo(log_)); }

    test::TempFolder folder_;
    std::filesystem::path file_ = folder_ / "prefs.db";
    std::vector<std::string> log_;
};

int AddOne(int coins) { return coins + 1; }

TEST_F(PreferenceStoreTransaction, SeesWhatAnotherConnectionCommitted) {
    PreferenceStore first = Open();
    PreferenceStore second = Open();
    first.SetInt("TotalCoins", 100);
    EXPECT_EQ(second.GetInt("TotalCoins"), 0) << "plain reads come from the cache";

    // Update works from the file and not from the cache: 100 + 50 = 150, where the cached 0 would
    // give 50.
    EXPECT_EQ(second.UpdateInt("TotalCoins", [](int coins) { return coins + 50; }), 150);
    // The cache of this store still says 100, which would give 70. Reading again inside the
    // transaction gives 150 - 30 = 120.
    EXPECT_EQ(first.UpdateInt("TotalCoins", [](int coins) { return coins - 30; }), 120);
    EXPECT_EQ(Open().GetInt("TotalCoins"), 120);
    EXPECT_TRUE(log_.empty());
}

TEST_F(PreferenceStoreTransaction, SetsInsideOneUpdateCommitTogetherOrNotAtAll) {
    PreferenceStore store = Open();
    store.SetInt("TotalCoins", 500);

    ASSERT_TRUE(store.Update([](PreferenceStore& s) {
        s.SetInt("TotalCoins", s.GetInt("TotalCoins") - 200);
        s.SetInt("Product3", 1);
        s.Update([](PreferenceStore& inner) { inner.SetString("Last", "bought"); });  // joins the outer one
    }));
    // A new connection sees only what was committed: 500 - 200 = 300, along with the other two
    // keys.
    PreferenceStore reopened = Open();
    EXPECT_EQ(reopened.GetInt("TotalCoins"), 300);
    EXPECT_EQ(reopened.GetInt("Product3"), 1);
    EXPECT_EQ(reopened.GetString("Last"), "bought");

    // The exception must reach the caller after the rollback; it is not swallowed or turned into a
    // false result.
    EXPECT_THROW(store.Update([](PreferenceStore& s) {
        s.SetInt("TotalCoins", 0);
        s.SetInt("Product4", 1);
        throw std::runtime_error("payment refused");
    }),
                 std::runtime_error);
    EXPECT_EQ(store.GetInt("TotalCoins"), 300) << "a throw undoes the cache too";
    EXPECT_FALSE(store.HasKey("Product4"));
    PreferenceStore after = Open();
    EXPECT_EQ(after.GetInt("TotalCoins"), 300);
    EXPECT_FALSE(after.HasKey("Product4"));
    // The store is still usable after the rollback.
    EXPECT_EQ(store.UpdateInt("TotalCoins", AddOne), 301);
    EXPECT_TRUE(log_.empty());
}

TEST_F(PreferenceStoreTransaction, InMemoryStoreRunsUpdatesToo) {
    PreferenceStore store = PreferenceStore::InMemory();
    // Returns true even though nothing is saved to disk: with no file there is no commit that
    // could fail.
    EXPECT_TRUE(store.Update([](PreferenceStore& s) { s.SetInt("TotalCoins", 7); }));
    EXPECT_EQ(store.UpdateInt("TotalCoins", AddOne), 8);
    EXPECT_ANY_THROW(store.Update([](PreferenceStore& s) {
        s.SetInt("TotalCoins", 0);
        throw std::runtime_error("no");
    }));
    // The throw has to restore the 8 from before, just as it does for a store with a file.
    EXPECT_EQ(store.GetInt("TotalCoins"), 8);
}

TEST_F(PreferenceStoreTransaction, LockedFileIsReportedAndKeptForTheRun) {
    PreferenceStore store = Open();
    store.SetInt("TotalCoins", 10);
    PreferenceStore holder = Open();
    bool committed = true;
    // The other connection holds the write lock for longer than the busy timeout.
    holder.Update([&](PreferenceStore&) { committed = store.Update([](PreferenceStore& s) { s.SetInt("TotalCoins", 11); }); });
    EXPECT_FALSE(committed);
    // Unlike a throw, a failed save keeps the new value in the cache. The file still holds 10, as
    // the fresh open below shows.
    EXPECT_EQ(store.GetInt("TotalCoins"), 11);
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find("could not save a change to " + test::Quoted(file_)), std::string::npos) << log_[0];
    EXPECT_EQ(Open().GetInt("TotalCoins"), 10);
}

// Two processes each add one coin many times; every coin must arrive.
TEST_F(PreferenceStoreTransaction, TwoProcessesAddingCoinsLoseNone) {
    constexpr int kAdds = 300;
    // This store closes before the forks, because an SQLite connection must not be carried into a
    // child process. Each child opens its own.
    Open().SetInt("TotalCoins", 0);
    std::vector<pid_t> children;
    for (int c = 0; c < 2; ++c) {
        const pid_t child = fork();
        if (child == 0) {
            PreferenceStore store = PreferenceStore::Open(file_, {});
            if (!store.IsPersistent()) _exit(2);
            for (int i = 0; i < kAdds; ++i) {
                // Reading and writing in one transaction is the point. With a separate get and
                // set, both processes could read 5 and both write 6, losing a coin.
                if (!store.Update([](PreferenceStore& s) { s.SetInt("TotalCoins", s.GetInt("TotalCoins") + 1); })) _exit(3);
            }
            // _exit keeps the child from running the rest of the test and the fixture's teardown,
            // which belong to the parent.
            _exit(0);
        }
        children.push_back(child);
    }
    // Both children must have finished before the total is read; 2 * 300 gives 600.
    for (const pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer status " << status;
    }
    EXPECT_EQ(Open().GetInt("TotalCoins"), 2 * kAdds);
}

}  // namespace
}  // namespace busline
