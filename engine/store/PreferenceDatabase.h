#pragma once
// The SQLite side of PreferenceStore. Internal to engine/store: sqlite3.h stays in the .cpp.
#include "store/PreferenceValue.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace busline {

// Why a store file could not be opened. Only a corrupt file may be moved aside;
// anything else (no permission, read-only, locked by another process) is left alone.
class PreferenceDatabaseError : public std::runtime_error {
public:
    PreferenceDatabaseError(const std::string& reason, bool corrupt)
        : std::runtime_error(reason), corrupt_(corrupt) {}
    bool IsCorrupt() const { return corrupt_; }

private:
    bool corrupt_;
};

// One connection in WAL mode with a single upsert statement prepared once.
// Each Upsert is its own autocommit transaction, so a write that returned
// survives the process being killed.
class PreferenceDatabase {
public:
    // nullopt for a row whose type number this build does not know.
    using RowVisitor = std::function<void(std::string key, std::optional<PreferenceValue> value)>;

    // Throws PreferenceDatabaseError. A file that fails the checks is not modified.
    static PreferenceDatabase Open(const std::filesystem::path& file);

    PreferenceDatabase(PreferenceDatabase&& other) noexcept;
    PreferenceDatabase& operator=(PreferenceDatabase&& other) noexcept;
    PreferenceDatabase(const PreferenceDatabase&) = delete;
    PreferenceDatabase& operator=(const PreferenceDatabase&) = delete;
    ~PreferenceDatabase();

    // Throws PreferenceDatabaseError if the rows cannot be read.
    void LoadAll(const RowVisitor& visit) const;

    // Returns SQLite's message on failure, nullopt once the write is committed
    // (or, inside Begin/Commit, once it is part of the open transaction).
    std::optional<std::string> Upsert(std::string_view key, const PreferenceValue& value);

    // BEGIN IMMEDIATE takes the file's write lock at once, so the rows read after
    // it cannot change under us. Each returns SQLite's message on failure.
    std::optional<std::string> Begin();
    std::optional<std::string> Commit();
    void Rollback();
    // Changes whenever another connection has committed since the last call.
    std::optional<long long> DataVersion() const;

private:
    explicit PreferenceDatabase(sqlite3* db) : db_(db) {}
    std::optional<std::string> Run(const char* sql);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

}  // namespace busline
