/*
 * Covers the store's everyday behaviour: typed values and defaults, keys of any bytes, commits
 * that other connections can see, moves, rows of unknown type and failed writes. One table of
 * value cases drives both the in-memory and the on-disk tests; each case carries its setter and
 * the answer expected from every getter. The on-disk tests close a store and open the file again,
 * which separates what reached the disk from what was only cached. Raw SQL on a second connection
 * inspects or changes the table behind the store's back.
 */
#include "store/PreferenceStore.h"

#include "StoreTestFiles.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <limits>
#include <optional>
#include <unistd.h>

namespace busline {
namespace {

using test::AppendTo;
using test::QuerySql;
using test::RunSql;

class PreferenceStoreFile : public ::testing::Test {
protected:
    PreferenceStore Open() { return PreferenceStore::Open(file_, AppendTo(log_)); }

    test::TempFolder folder_;
    // The settings folder does not exist yet, so opening the store has to create it.
    std::filesystem::path file_ = folder_ / "settings" / "prefs.db";
    std::vector<std::string> log_;
};

// What every getter should report for a key after `set` (or for a key never set).
struct ValueCase {
    std::string key;
    // A plain function pointer, so the lambdas in the table cannot capture anything and get the
    // store and key as arguments.
    void (*set)(PreferenceStore&, std::string_view key);
    // Getters do not convert between types: a key set to the int -42 reads as 0.0f and as an empty
    // string.
    int asInt;
    float asFloat;
    std::string asString;
    // Empty when the key is absent, which is how a missing key differs from a stored zero or empty
    // string.
    std::optional<ValueType> type;
};

const std::vector<ValueCase>& ValueCases() {
    // Built once and kept for the whole run, so pointers into it stay valid. Positions matter:
    // another test picks int, float and string as entries 1, 5 and 8, so new cases belong at the
    // end.
    static const std::vector<ValueCase> cases = {
        {"never set", [](PreferenceStore&, std::string_view) {}, 0, 0.0f, "", std::nullopt},
        {"int", [](PreferenceStore& s, std::string_view k) { s.SetInt(k, -42); }, -42, 0.0f, "", ValueType::Int},
        {"int zero", [](PreferenceStore& s, std::string_view k) { s.SetInt(k, 0); }, 0, 0.0f, "", ValueType::Int},
        {"int max", [](PreferenceStore& s, std::string_view k) { s.SetInt(k, INT_MAX); }, INT_MAX, 0.0f, "",
         ValueType::Int},
        {"int min", [](PreferenceStore& s, std::string_view k) { s.SetInt(k, INT_MIN); }, INT_MIN, 0.0f, "",
         ValueType::Int},
        {"float", [](PreferenceStore& s, std::string_view k) { s.SetFloat(k, 0.1f); }, 0, 0.1f, "",
         ValueType::Float},
        {"float tiny", [](PreferenceStore& s, std::string_view k) { s.SetFloat(k, -1e-38f); }, 0, -1e-38f, "",
         ValueType::Float},
        {"float infinity",
         [](PreferenceStore& s, std::string_view k) { s.SetFloat(k, std::numeric_limits<float>::infinity()); }, 0,
         std::numeric_limits<float>::infinity(), "", ValueType::Float},
        {"string", [](PreferenceStore& s, std::string_view k) { s.SetString(k, "Depot Nord"); }, 0, 0.0f,
         "Depot Nord", ValueType::String},
        {"empty string", [](PreferenceStore& s, std::string_view k) { s.SetString(k, ""); }, 0, 0.0f, "",
         ValueType::String},
        {"string with NUL",
         [](PreferenceStore& s, std::string_view k) { s.SetString(k, std::string_view("a\0b", 3)); }, 0, 0.0f,
         std::string("a\0b", 3), ValueType::String},
        {"unicode string", [](PreferenceStore& s, std::string_view k) { s.SetString(k, "Straße → 🚌"); }, 0,
         0.0f, "Straße → 🚌", ValueType::String},
        {"sql-looking string",
         [](PreferenceStore& s, std::string_view k) { s.SetString(k, "'); DELETE FROM prefs; --"); }, 0, 0.0f,
         "'); DELETE FROM prefs; --", ValueType::String},
    };
    return cases;
}

void ExpectMatches(const PreferenceStore& store, const ValueCase& c) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(store.GetInt(c.key), c.asInt);
    // Exact on purpose: 0.1f must come back as the very same float, not a near one.
    EXPECT_EQ(store.GetFloat(c.key), c.asFloat);
    EXPECT_EQ(store.GetString(c.key), c.asString);
    EXPECT_EQ(store.TypeOf(c.key), c.type);
    EXPECT_EQ(store.HasKey(c.key), c.type.has_value());
}

TEST(PreferenceStoreMemory, TypesAndDefaults) {
    PreferenceStore store = PreferenceStore::InMemory();
    for (const ValueCase& c : ValueCases()) c.set(store, c.key);
    // Checked in a second pass, once all keys are set, so a write that disturbed another key shows
    // up.
    for (const ValueCase& c : ValueCases()) ExpectMatches(store, c);
    EXPECT_FALSE(store.IsPersistent());
}

TEST_F(PreferenceStoreFile, TypesAndDefaultsSurviveReopen) {
    {
        PreferenceStore store = Open();
        ASSERT_TRUE(store.IsPersistent());
        for (const ValueCase& c : ValueCases()) c.set(store, c.key);
        // This pass checks the open store; the one after the reopen checks what was loaded from
        // the file.
        for (const ValueCase& c : ValueCases()) ExpectMatches(store, c);
    }
    const PreferenceStore reopened = Open();
    for (const ValueCase& c : ValueCases()) ExpectMatches(reopened, c);
    EXPECT_TRUE(log_.empty());
}

TEST_F(PreferenceStoreFile, SetOfAnotherTypeReplacesTypeAndValue) {
    // One case of each type, giving six ordered pairs of different types.
    const std::vector<const ValueCase*> kinds = {&ValueCases()[1], &ValueCases()[5], &ValueCases()[8]};
    for (const ValueCase* from : kinds) {
        for (const ValueCase* to : kinds) {
            if (from == to) continue;
            ValueCase expected = *to;
            // Each pair gets a key of its own, such as "int then float", so no pair starts from
            // what another left behind. After "int then string", GetInt must give 0 and not the
            // old -42.
            expected.key = from->key + " then " + to->key;
            {
                PreferenceStore store = Open();
                from->set(store, expected.key);
                to->set(store, expected.key);
                ExpectMatches(store, expected);
            }
            ExpectMatches(Open(), expected);
        }
    }
    EXPECT_TRUE(log_.empty());
}

TEST_F(PreferenceStoreFile, AnyKeyIsStoredAsGiven) {
    // Holds both "nul" and a key that continues after a NUL byte. If keys were cut at the NUL the
    // two would share a row, and the count below would be 8 instead of 9.
    const std::vector<std::string> keys = {
        "'; DROP TABLE prefs; --",
        "\"double\" and 'single' quotes",
        "Ünïcødé ключ 🚌",
        "",
        std::string("nul\0inside", 10),
        "nul",
        "%s %n ?1 :key @key $key",
        "  padded  ",
        std::string(2000, 'k'),
    };
    {
        PreferenceStore store = Open();
        for (size_t i = 0; i < keys.size(); ++i) store.SetString(keys[i], "value of " + keys[i]);
        store.SetInt(std::string_view{}, 7);  // the same key as "": no separate NULL row
    }
    const PreferenceStore reopened = Open();
    for (const std::string& key : keys) {
        // The empty key was overwritten with the int 7 and is checked separately.
        if (key.empty()) continue;
        EXPECT_EQ(reopened.GetString(key), "value of " + key) << key;
    }
    EXPECT_EQ(reopened.GetInt(""), 7);
    // A prefix that includes the NUL was never set, so a match must compare the full length.
    EXPECT_FALSE(reopened.HasKey(std::string_view("nul\0ins", 7)));
    EXPECT_EQ(QuerySql(file_, "SELECT count(*) FROM prefs"), std::to_string(keys.size()));
    EXPECT_TRUE(log_.empty());
}

TEST_F(PreferenceStoreFile, WritesAreCommittedBeforeReturning) {
    PreferenceStore store = Open();
    EXPECT_EQ(QuerySql(file_, "PRAGMA journal_mode"), "wal");

    // A second connection sees each write while the store is still open.
    store.SetInt("mirrors", 3);
    EXPECT_EQ(QuerySql(file_, "SELECT ival FROM prefs WHERE key = 'mirrors'"), "3");
    store.SetString("mirrors", "auto");
    // The table has a single row, so no WHERE is needed. The "-" shows that the old ival became
    // NULL when the string replaced it.
    EXPECT_EQ(QuerySql(file_, "SELECT type || ':' || ifnull(ival, '-') || ':' || sval FROM prefs"), "3:-:auto");
}

TEST_F(PreferenceStoreFile, MovedStoreKeepsItsConnection) {
    PreferenceStore first = Open();
    PreferenceStore second = std::move(first);
    second.SetInt("gear", 2);
    PreferenceStore third = PreferenceStore::InMemory();
    // Assigns over a store that is already in use, here an in-memory one, which must take over the
    // file connection.
    third = std::move(second);
    third.SetInt("gear", 3);
    EXPECT_TRUE(third.IsPersistent());
    EXPECT_EQ(QuerySql(file_, "SELECT ival FROM prefs WHERE key = 'gear'"), "3");
}

TEST_F(PreferenceStoreFile, RowOfUnknownTypeIsReportedAndSkipped) {
    {
        PreferenceStore store = Open();
        store.SetInt("volume", 80);
    }
    // Goes around the store, because its setters offer no way to write a type like this. The row
    // must not keep the others from loading.
    RunSql(file_, "INSERT INTO prefs(key, type, ival) VALUES('from the future', 9, 1)");
    const PreferenceStore store = Open();
    EXPECT_EQ(store.GetInt("volume"), 80);
    EXPECT_FALSE(store.HasKey("from the future"));
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find("\"from the future\""), std::string::npos) << log_[0];
    EXPECT_NE(log_[0].find(test::Quoted(file_)), std::string::npos) << log_[0];
}

// Runs in a death-test child: no file may grow while the store writes, so the
// write fails inside SQLite. The log is printed once files may grow again.
[[noreturn]] void SetWithoutDiskSpace(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    // Opened before the limit is set, so that only the write below can fail.
    PreferenceStore store = PreferenceStore::Open(file, AppendTo(lines));
    // By default this signal kills the process. Ignored, it lets the write return an error that
    // SQLite can report.
    std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is 0. The hard limit stays unlimited, so the process may raise the soft
    // one again afterwards.
    rlimit limit{0, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &limit);
    store.SetString("motd", "lost");
    limit.rlim_cur = RLIM_INFINITY;
    setrlimit(RLIMIT_FSIZE, &limit);
    for (const std::string& line : lines) std::fprintf(stderr, "%s\n", line.c_str());
    // The exit code tells the parent whether the value can still be read in this run. _exit leaves
    // without running destructors.
    _exit(store.GetString("motd") == "lost" ? 0 : 1);
}

// The game keeps the value for this run, and the value saved before is still there next time.
TEST_F(PreferenceStoreFile, FailedWriteIsLoggedAndKeptForThisRun) {
    // The temporary store closes at the end of this statement, so no connection is open when the
    // child process starts.
    Open().SetString("motd", "saved");
    // Runs the call in a child and matches the pattern against its stderr, so the file size limit
    // never applies to this process.
    EXPECT_EXIT(SetWithoutDiskSpace(file_), ::testing::ExitedWithCode(0),
                "could not save key \"motd\" to \".*prefs.db\"");
    EXPECT_EQ(Open().GetString("motd"), "saved");
    EXPECT_TRUE(log_.empty());
}

}  // namespace
}  // namespace busline
