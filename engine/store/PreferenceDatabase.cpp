/*
 * Opens one SQLite file and moves typed rows between its prefs table and PreferenceValue. Open
 * vets the file before changing it, then switches the journal mode, creates a missing table and
 * prepares the upsert, each step relying on the one before. The free helpers and Open report
 * failures by throwing, while Upsert, Begin and Commit hand back a message. Upsert joins whatever
 * transaction is open on the connection, so Begin, Upsert and Commit together make several writes
 * succeed or fail as one.
 */
#include "store/PreferenceDatabase.h"

#include <sqlite3.h>

#include <memory>
#include <utility>
#include <vector>

namespace busline {
namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, "
    "ival INTEGER, fval REAL, sval TEXT)";
// A conflict rewrites all four other columns, so a key that changes from int to string also loses
// its old ival: the unbound parameter arrives as NULL.
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, ival, fval, sval) VALUES(?1, ?2, ?3, ?4, ?5) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, ival = excluded.ival, "
    "fval = excluded.fval, sval = excluded.sval";
constexpr const char* kSelectAll = "SELECT key, type, ival, fval, sval FROM prefs";
constexpr const char* kPrefsColumns =
    "SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid";
constexpr const char* kSchemaSize = "SELECT count(*) FROM sqlite_schema";

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// SQLite keeps the primary code in the low byte of an extended one. SQLITE_CORRUPT_INDEX is 779,
// and 779 & 0xff gives 11, which is SQLITE_CORRUPT.
bool IsCorruption(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

[[noreturn]] void Fail(sqlite3* db, int rc) {
    throw PreferenceDatabaseError(sqlite3_errmsg(db), IsCorruption(rc));
}

Statement Prepare(sqlite3* db, const char* sql, unsigned flags = 0) {
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql, -1, flags, &statement, nullptr);
    if (rc != SQLITE_OK) Fail(db, rc);
    return Statement(statement);
}

// True while there is a row to read.
bool Step(sqlite3* db, const Statement& statement) {
    const int rc = sqlite3_step(statement.get());
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // The message is copied into the exception before unwinding finalizes the statement, so it
    // still describes this step.
    Fail(db, rc);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    // Fetch the text before its byte count: the count then refers to the UTF-8 form. SQL NULL
    // comes back as a null pointer and becomes an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, sqlite3_column_bytes(statement, column)) : std::string();
}

void Execute(sqlite3* db, const char* sql) {
    const Statement statement = Prepare(db, sql);
    while (Step(db, statement)) {}
}

std::string QueryText(sqlite3* db, const char* sql) {
    const Statement statement = Prepare(db, sql);
    return Step(db, statement) ? ColumnText(statement.get(), 0) : std::string();
}

void CheckIntegrity(sqlite3* db) {
    // The argument 1 stops the check at the first problem. A verdict other than "ok", even an
    // empty one, counts as corruption.
    const std::string verdict = QueryText(db, "PRAGMA integrity_check(1)");
    if (verdict != "ok") throw PreferenceDatabaseError("integrity check: " + verdict, true);
}

// Returns true for a file with nothing in it yet. Any other file must hold our
// prefs table: an unrelated database is never written to.
bool CheckSchemaIsEmptyOrOurs(sqlite3* db) {
    // Names paired with pk, the column's 1-based place in the primary key or 0 outside it. Order
    // and number of columns must match too; declared types are not compared.
    const std::vector<std::pair<std::string, int>> expected = {
        {"key", 1}, {"type", 0}, {"ival", 0}, {"fval", 0}, {"sval", 0}};
    std::vector<std::pair<std::string, int>> found;
    const Statement columns = Prepare(db, kPrefsColumns);
    while (Step(db, columns)) {
        found.emplace_back(ColumnText(columns.get(), 0), sqlite3_column_int(columns.get(), 1));
    }
    if (found == expected) return false;
    if (!found.empty()) throw PreferenceDatabaseError("its prefs table has other columns", true);
    if (QueryText(db, kSchemaSize) != "0") throw PreferenceDatabaseError("it has no prefs table", true);
    return true;
}

// An empty string_view may carry a null pointer, which SQLite would bind as NULL.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text(statement, index, text.data() ? text.data() : "",
                             static_cast<int>(text.size()), SQLITE_STATIC);
}

int BindValue(sqlite3_stmt* statement, const PreferenceValue& value) {
    if (const int* i = std::get_if<int>(&value)) return sqlite3_bind_int(statement, 3, *i);
    if (const float* f = std::get_if<float>(&value)) return sqlite3_bind_double(statement, 4, *f);
    return BindText(statement, 5, std::get<std::string>(value));
}

// Result columns count from 0 although bind parameters count from 1: type is column 1 here but ?2
// in the upsert. The type number alone decides which value column is read.
std::optional<PreferenceValue> ReadValue(sqlite3_stmt* row) {
    switch (static_cast<ValueType>(sqlite3_column_int(row, 1))) {
        case ValueType::Int: return PreferenceValue(sqlite3_column_int(row, 2));
        case ValueType::Float: return PreferenceValue(static_cast<float>(sqlite3_column_double(row, 3)));
        case ValueType::String: return PreferenceValue(ColumnText(row, 4));
    }
    return std::nullopt;
}

// SQLite expects file names in UTF-8 on every platform, which path::string() does not promise.
std::string Utf8(const std::filesystem::path& file) {
    const std::u8string name = file.u8string();
    return std::string(name.begin(), name.end());
}

}  // namespace

PreferenceDatabase PreferenceDatabase::Open(const std::filesystem::path& file) {
    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(Utf8(file).c_str(), &handle,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    PreferenceDatabase database(handle);  // owns the handle even when the open failed
    if (rc != SQLITE_OK) Fail(handle, rc);

    // Closing must not checkpoint a file that turns out to be damaged: it is moved aside as found.
    sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Set before the first read, so the checks below and later transactions wait up to 2000 ms for
    // another process's lock before failing as busy.
    sqlite3_busy_timeout(handle, 2000);
    // SQLite may fall back to a read-only connection when the file is write-protected, so a
    // successful open does not prove that writing will work.
    if (sqlite3_db_readonly(handle, "main") == 1) {
        throw PreferenceDatabaseError("the file is read-only", false);
    }
    CheckIntegrity(handle);
    const bool fresh = CheckSchemaIsEmptyOrOurs(handle);

    const std::string mode = QueryText(handle, "PRAGMA journal_mode=WAL");
    if (mode != "wal") throw PreferenceDatabaseError("cannot use WAL journal mode (got \"" + mode + "\")", false);
    Execute(handle, "PRAGMA synchronous=NORMAL");
    if (fresh) Execute(handle, kCreateTable);
    // Prepared after the table exists, since preparing resolves table and column names. release()
    // passes ownership to the database object, whose destructor finalizes it.
    database.upsert_ = Prepare(handle, kUpsert, SQLITE_PREPARE_PERSISTENT).release();

    // The file has been accepted, so closing may checkpoint the WAL into it again.
    sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return database;
}

PreferenceDatabase::PreferenceDatabase(PreferenceDatabase&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), upsert_(std::exchange(other.upsert_, nullptr)) {}

// The swap leaves the previous connection in `other`, which closes it when destroyed.
PreferenceDatabase& PreferenceDatabase::operator=(PreferenceDatabase&& other) noexcept {
    std::swap(db_, other.db_);
    std::swap(upsert_, other.upsert_);
    return *this;
}

PreferenceDatabase::~PreferenceDatabase() {
    // The statement goes first: sqlite3_close_v2 would keep the connection alive until its last
    // statement is finalized. Both calls ignore null, which covers moved-from objects and a failed
    // Open.
    sqlite3_finalize(upsert_);
    sqlite3_close_v2(db_);
}

void PreferenceDatabase::LoadAll(const RowVisitor& visit) const {
    const Statement rows = Prepare(db_, kSelectAll);
    while (Step(db_, rows)) visit(ColumnText(rows.get(), 0), ReadValue(rows.get()));
}

std::optional<std::string> PreferenceDatabase::Upsert(std::string_view key, const PreferenceValue& value) {
    // The first failing bind skips the rest, and its code then fails the SQLITE_DONE test below.
    // Text is bound without a copy, so key and value must outlive the step.
    int rc = BindText(upsert_, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, static_cast<int>(TypeOf(value)));
    if (rc == SQLITE_OK) rc = BindValue(upsert_, value);
    if (rc == SQLITE_OK) rc = sqlite3_step(upsert_);

    std::optional<std::string> error;
    // Copy the message before the reset and clear calls can replace it.
    if (rc != SQLITE_DONE) error = sqlite3_errmsg(db_);
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);  // the other two value columns must be NULL next time
    return error;
}

std::optional<std::string> PreferenceDatabase::Run(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return std::nullopt;
    std::string error = message ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    return error;
}

std::optional<std::string> PreferenceDatabase::Begin() { return Run("BEGIN IMMEDIATE"); }

std::optional<std::string> PreferenceDatabase::Commit() { return Run("COMMIT"); }

void PreferenceDatabase::Rollback() {
    // Some errors make SQLite roll back by itself. Autocommit is then on again, and another
    // ROLLBACK would fail.
    if (sqlite3_get_autocommit(db_) == 0) Run("ROLLBACK");
}

std::optional<long long> PreferenceDatabase::DataVersion() const {
    try {
        const Statement statement = Prepare(db_, "PRAGMA data_version");
        if (!Step(db_, statement)) return std::nullopt;
        return sqlite3_column_int64(statement.get(), 0);
    } catch (const PreferenceDatabaseError&) {
        return std::nullopt;
    }
}

}  // namespace busline
