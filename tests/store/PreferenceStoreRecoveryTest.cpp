// Damaged or unusable store files: nothing saved is ever deleted, and the game still runs.
#include "store/PreferenceStore.h"

#include "StoreTestFiles.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace busline {
namespace {

using test::Quoted;
using test::ReadBytes;
using test::RunSql;
using test::WithSuffix;
using test::WriteBytes;

// The key in the table no longer matches its copy in the primary-key index: only
// the integrity check notices.
std::string WithMismatchedIndex(std::string bytes) {
    // A store of 400 keys runs from route-0 to route-399, so it contains this one; a store of 20
    // would end at route-19 and throw. Only the first copy found is changed, and one letter for
    // another keeps the length, so the page layout stays valid.
    const size_t at = bytes.find("route-123");
    if (at == std::string::npos) throw std::runtime_error("route-123 is not in the store file");
    bytes[at] = 'R';
    return bytes;
}

// Each test works on file_ in a temporary folder. log_ collects the messages of every store opened
// through it, so it is cleared before an open whose lines are to be counted.
class PreferenceStoreRecovery : public ::testing::Test {
protected:
    PreferenceStore Open() { return PreferenceStore::Open(file_, test::AppendTo(log_)); }

    // The bytes of a healthy store holding `count` keys, written at a scratch path.
    std::string RealStoreBytes(int count) {
        // Calls within one test reopen the same scratch file, so keys from earlier calls are still
        // in it: 20 keys and then 400 leave 400.
        const std::filesystem::path scratch = folder_ / "scratch.db";
        {
            // The store has to close before the file is read, because in WAL mode recent writes
            // may still be in the separate -wal file until then.
            PreferenceStore store = PreferenceStore::Open(scratch, {});
            for (int i = 0; i < count; ++i) store.SetString("route-" + std::to_string(i), "stop list " + std::to_string(i));
        }
        return ReadBytes(scratch);
    }

    // Opens a store over `bytes` and checks it was moved aside whole to `.corrupt-<n>`.
    void ExpectMovedAside(const std::string& bytes, int n) {
        // Overwrites whatever is at file_, including the healthy store left by an earlier call. A
        // -wal file beside it is not touched.
        WriteBytes(file_, bytes);
        log_.clear();
        const std::filesystem::path aside = WithSuffix(file_, ".corrupt-" + std::to_string(n));
        {
            PreferenceStore store = Open();
            EXPECT_TRUE(store.IsPersistent());
            // Some of the damaged inputs do hold route-1, so this shows that the new store starts
            // empty and takes nothing over from the old file.
            EXPECT_FALSE(store.HasKey("route-1"));
            ASSERT_EQ(log_.size(), 1u);
            EXPECT_NE(log_[0].find(Quoted(file_) + " is not a readable store"), std::string::npos) << log_[0];
            EXPECT_NE(log_[0].find("moved it to " + Quoted(aside)), std::string::npos) << log_[0];
            // Writing and reading back after a reopen proves that a working store now stands at
            // the original path.
            store.SetInt("after recovery", n);
        }
        // Compared byte for byte: opening and closing the damaged file must not have altered it
        // before the move.
        EXPECT_EQ(ReadBytes(aside), bytes);
        log_.clear();
        // A second open must find a healthy store and log nothing; otherwise recovery would repeat
        // at each start.
        EXPECT_EQ(Open().GetInt("after recovery"), n);
        EXPECT_TRUE(log_.empty()) << log_[0];
    }

    test::TempFolder folder_;
    std::filesystem::path file_ = folder_ / "prefs.db";
    std::vector<std::string> log_;
};

TEST_F(PreferenceStoreRecovery, DamagedFilesAreMovedAsideWhole) {
    struct Case {
        const char* name;
        // A function rather than a string, so each input is built only when its case runs.
        std::function<std::string()> bytes;
    };
    const std::vector<Case> cases = {
        {"garbage", [] { return std::string(3000, '\x5a'); }},
        {"damaged header",
         [this] {
             std::string bytes = RealStoreBytes(20);
             // An SQLite file starts with a 16-byte signature. The replacement is also 16
             // characters, so the rest of the file keeps its place.
             bytes.replace(0, 16, "busline-saves-v1");
             return bytes;
         }},
        {"truncated database",
         [this] {
             const std::string bytes = RealStoreBytes(400);
             // The header survives in the first half, but it describes more pages than the file
             // now has.
             return bytes.substr(0, bytes.size() / 2);
         }},
        {"failing integrity check", [this] { return WithMismatchedIndex(RealStoreBytes(400)); }},
        {"unrelated database",
         [this] {
             const std::filesystem::path other = folder_ / "other.db";
             // A valid SQLite file, but without a prefs table. Being readable by SQLite is not
             // enough to be accepted as a store.
             RunSql(other, "CREATE TABLE scores(player TEXT, points INTEGER); INSERT INTO scores VALUES('ana', 3)");
             return ReadBytes(other);
         }},
        {"prefs table of another shape",
         [this] {
             const std::filesystem::path other = folder_ / "shape.db";
             // The table has the right name but lacks the type and ival columns, so the name alone
             // must not be enough either.
             RunSql(other, "CREATE TABLE prefs(key TEXT, value TEXT); INSERT INTO prefs VALUES('route-1', 'x')");
             return ReadBytes(other);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = c.bytes();
        // A folder for each case keeps the aside names apart, so every case expects number 1.
        file_ = folder_ / c.name / "prefs.db";
        std::filesystem::create_directories(file_.parent_path());
        ExpectMovedAside(bytes, 1);
    }
}

TEST_F(PreferenceStoreRecovery, AsideNamesAreNeverReused) {
    const std::string first(100, 'a');
    const std::string second(200, 'b');
    ExpectMovedAside(first, 1);
    ExpectMovedAside(second, 2);
    EXPECT_EQ(ReadBytes(WithSuffix(file_, ".corrupt-1")), first);

    // A stray journal alone is enough to make a name taken.
    WriteBytes(WithSuffix(file_, ".corrupt-3-wal"), "stray");
    // Number 3 is skipped although .corrupt-3 itself does not exist. A database moved there would
    // sit beside a -wal file that is not its own, and SQLite would take the two as a pair.
    ExpectMovedAside(std::string(300, 'c'), 4);
    EXPECT_EQ(ReadBytes(WithSuffix(file_, ".corrupt-3-wal")), "stray");
    EXPECT_FALSE(std::filesystem::exists(WithSuffix(file_, ".corrupt-3")));
}

// Closing the damaged store must not checkpoint its WAL into it on the way out.
TEST_F(PreferenceStoreRecovery, DamagedStoreMovesAsideWithItsUncheckpointedWal) {
    const std::string damaged = WithMismatchedIndex(RealStoreBytes(400));
    WriteBytes(file_, damaged);
    test::RunSqlLeavingWal(file_, "INSERT INTO prefs(key, type, ival) VALUES('late write', 1, 5)");
    // Read before the store opens, because recovery moves this file away.
    const std::string wal = ReadBytes(WithSuffix(file_, "-wal"));
    ASSERT_FALSE(wal.empty());

    // This writes the same damaged bytes over file_ and leaves the -wal beside it. If closing the
    // store copied the late write into the main file, the byte comparison inside would fail.
    ExpectMovedAside(damaged, 1);
    EXPECT_EQ(ReadBytes(WithSuffix(file_, ".corrupt-1-wal")), wal);
}

TEST_F(PreferenceStoreRecovery, LockedStoreIsLeftAloneAndTheGameRunsInMemory) {
    {
        PreferenceStore store = Open();
        store.SetInt("laps", 12);
    }
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(file_.c_str(), &raw), SQLITE_OK);
        const std::unique_ptr<sqlite3, int (*)(sqlite3*)> holder(raw, sqlite3_close_v2);
        // Exclusive locking mode keeps the lock after COMMIT until the connection closes, so the
        // store meets a locked file with no transaction open. The holder closes at the end of this
        // block, before the last open below.
        ASSERT_EQ(sqlite3_exec(raw, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT", nullptr, nullptr,
                               nullptr),
                  SQLITE_OK);

        PreferenceStore store = Open();
        EXPECT_FALSE(store.IsPersistent());
        ASSERT_EQ(log_.size(), 1u);
        EXPECT_NE(log_[0].find("cannot open " + Quoted(file_)), std::string::npos) << log_[0];
        store.SetInt("laps", 13);
    }
    // A lock held by someone else is not damage, so the file must stay where it is. The 13 went to
    // memory only, and the file still says 12.
    EXPECT_FALSE(std::filesystem::exists(WithSuffix(file_, ".corrupt-1")));
    log_.clear();
    EXPECT_EQ(Open().GetInt("laps"), 12);
    EXPECT_TRUE(log_.empty());
}

TEST_F(PreferenceStoreRecovery, UncreatableFileFallsBackToMemory) {
    WriteBytes(folder_ / "blocker", "a file where a folder should be");
    // The second case needs a folder with something in it, so that the end of the test can tell
    // whether it was removed to make room for the file.
    std::filesystem::create_directories(folder_ / "a folder" / "inside");
    struct Case {
        const char* name;
        std::filesystem::path file;
    };
    const std::vector<Case> cases = {
        {"folder is a file", folder_ / "blocker" / "settings" / "prefs.db"},
        {"file is a folder", folder_ / "a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.clear();
        PreferenceStore store = PreferenceStore::Open(c.file, test::AppendTo(log_));
        EXPECT_FALSE(store.IsPersistent());
        ASSERT_EQ(log_.size(), 1u);
        EXPECT_NE(log_[0].find("cannot open " + Quoted(c.file)), std::string::npos) << log_[0];
        EXPECT_NE(log_[0].find("will not be saved this run"), std::string::npos) << log_[0];
        store.SetFloat("mirror angle", 12.5f);
        EXPECT_EQ(store.GetFloat("mirror angle"), 12.5f);
    }
    EXPECT_EQ(ReadBytes(folder_ / "blocker"), "a file where a folder should be");
    EXPECT_TRUE(std::filesystem::exists(folder_ / "a folder" / "inside"));
}

TEST_F(PreferenceStoreRecovery, ReadOnlyFolderFallsBackToMemory) {
    if (geteuid() == 0) GTEST_SKIP() << "root can write to read-only folders";
    const std::filesystem::path locked = folder_ / "locked";
    std::filesystem::create_directories(locked);
    // Without write permission the folder can be entered and listed, but no file can be created in
    // it.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    file_ = locked / "prefs.db";

    PreferenceStore store = Open();
    EXPECT_FALSE(store.IsPersistent());
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find("cannot open " + Quoted(file_)), std::string::npos) << log_[0];
    store.SetInt("seat height", 4);
    EXPECT_EQ(store.GetInt("seat height"), 4);
    // Gives the permissions back before the fixture is torn down.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

}  // namespace
}  // namespace busline
