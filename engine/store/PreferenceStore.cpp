/*
 * Serves settings from an in-memory cache and, when a database could be opened, writes changes
 * through to it. Reads touch the cache alone; a lone write goes to disk and then to the cache. An
 * update takes the file's write lock, reloads the cache if another connection committed, runs the
 * caller's code and commits its writes together. When disk access fails, the store reports it and
 * carries on in memory.
 */
#include "store/PreferenceStore.h"

#include "store/PreferenceDatabase.h"

#include <algorithm>
#include <array>
#include <system_error>
#include <unordered_map>
#include <utility>

namespace busline {
namespace {

namespace fs = std::filesystem;

// is_transparent here and in std::equal_to<> lets find and contains take a string_view without
// building a std::string for each lookup.
struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};
using Cache = std::unordered_map<std::string, PreferenceValue, KeyHash, std::equal_to<>>;

// A missing key and a value of another type both give T{}. There is no conversion: an int 3 read
// as float yields 0.0f.
template <class T>
T ReadAs(const Cache& cache, std::string_view key) {
    const auto found = cache.find(key);
    if (found == cache.end()) return T{};
    const T* value = std::get_if<T>(&found->second);
    return value ? *value : T{};
}

std::string Quoted(std::string_view text) { return '"' + std::string(text) + '"'; }
std::string QuotedPath(const fs::path& file) { return Quoted(file.string()); }

// Appends to the name without a separator, so "prefs.db" and "-wal" give "prefs.db-wal".
fs::path WithSuffix(fs::path file, std::string_view suffix) { return file += suffix; }

// The journal files belong to the database: they move with it and keep its suffix.
constexpr std::array<std::string_view, 4> kCompanions = {"", "-wal", "-shm", "-journal"};

// Anything but a clear "not there" counts as taken: never risk overwriting.
bool IsFree(const fs::path& path) {
    std::error_code ignored;
    // symlink_status looks at the link itself, so a dangling link counts as taken. A failed query
    // gives a type other than not_found and counts as taken too.
    return fs::symlink_status(path, ignored).type() == fs::file_type::not_found;
}

// The journal names must be free as well, or a leftover "-wal" could end up beside a database it
// does not belong to.
bool IsFreeWithCompanions(const fs::path& base) {
    for (std::string_view companion : kCompanions) {
        if (!IsFree(WithSuffix(base, companion))) return false;
    }
    return true;
}

// Moves `file` and its journals to the first `<file>.corrupt-<n>` that is free.
fs::path MoveAside(const fs::path& file, std::error_code& ec) {
    constexpr int kMaxAttempts = 10000;
    for (int n = 1; n <= kMaxAttempts; ++n) {
        // With number 1 free, "prefs.db-wal" becomes "prefs.db.corrupt-1-wal": the number goes
        // before the journal suffix, so SQLite can still pair the files.
        const fs::path aside = WithSuffix(file, ".corrupt-" + std::to_string(n));
        if (!IsFreeWithCompanions(aside)) continue;
        for (std::string_view companion : kCompanions) {
            const fs::path from = WithSuffix(file, companion);
            // Here a free name means there is nothing to move, as most journals are often absent.
            // If the status is unclear the rename is tried, and its error reaches the caller.
            if (IsFree(from)) continue;
            fs::rename(from, WithSuffix(aside, companion), ec);
            if (ec) break;
        }
        return aside;
    }
    // Reached only when all the numbered names were taken.
    ec = std::make_error_code(std::errc::file_exists);
    return {};
}

}  // namespace

struct PreferenceStore::Impl {
    fs::path file;
    Log log;
    Cache cache;
    // Empty means memory only. The transaction code and Write both test for it, so they also work
    // without a file.
    std::optional<PreferenceDatabase> database;
    // The data version the cache was loaded at. It must change together with the cache, or Refresh
    // would skip rows it has not read.
    std::optional<long long> seenVersion;
    int depth = 0;                           // Update nesting
    bool transactionOpen = false;            // the outermost Update holds the write lock
    std::optional<std::string> writeError;   // first failed write inside it

    void Report(const std::string& line) const {
        if (log) log("PreferenceStore: " + line);
    }

    void ReportMemoryOnly(const std::string& reason) const {
        Report("cannot open " + QuotedPath(file) + " (" + reason +
               "); settings are kept in memory and will not be saved this run");
    }

    void Attach() {
        std::error_code ec;
        // A bare file name has no parent and needs no folder. An existing folder is not an error.
        if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
        if (ec) return ReportMemoryOnly("cannot create its folder: " + ec.message());
        try {
            Load();
        } catch (const PreferenceDatabaseError& error) {
            if (!error.IsCorrupt()) return ReportMemoryOnly(error.what());
            ReplaceCorrupt(error.what());
        }
    }

    // On failure the connection is closed before the exception leaves, so the file
    // can be moved, and the cache is left as it was.
    void Load() {
        // Everything is read into locals and moved into the members at the end, so an exception on
        // the way changes none of them and destroys `opened`.
        PreferenceDatabase opened = PreferenceDatabase::Open(file);
        // The version before the values: a change another process commits while
        // we read then shows as newer than what we saw and is read again at the
        // next update, instead of passing as seen and being written over.
        const std::optional<long long> version = opened.DataVersion();
        Cache loaded;
        opened.LoadAll([&](std::string key, std::optional<PreferenceValue> value) {
            if (!value) {
                Report(QuotedPath(file) + " holds key " + Quoted(key) + " with an unknown type; ignored it");
                return;
            }
            loaded.emplace(std::move(key), std::move(*value));
        });
        seenVersion = version;
        cache = std::move(loaded);
        database = std::move(opened);
    }

    // Inside a transaction: picks up what other connections committed since we last looked.
    void Refresh() {
        const std::optional<long long> version = database->DataVersion();
        // SQLite leaves data_version alone for this connection's own commits, which the cache
        // already holds. An unreadable version never counts as seen and forces a reload.
        if (version && version == seenVersion) return;
        Cache loaded;
        database->LoadAll([&](std::string key, std::optional<PreferenceValue> value) {
            // Rows of unknown type are skipped without a report here; Load is where they are
            // logged.
            if (value) loaded.emplace(std::move(key), std::move(*value));
        });
        cache = std::move(loaded);
        seenVersion = version;
    }

    std::optional<std::string> Open() {
        // No database is not an error: transactionOpen stays false and the update runs on the
        // cache alone.
        if (!database) return std::nullopt;
        if (auto error = database->Begin()) return error;
        try {
            Refresh();
        } catch (const PreferenceDatabaseError& error) {
            database->Rollback();
            return std::string(error.what());
        }
        // Set only once the refresh has succeeded, since Write sends rows to disk on the strength
        // of this flag.
        transactionOpen = true;
        writeError.reset();
        return std::nullopt;
    }

    std::optional<std::string> Close() {
        if (!transactionOpen) return std::nullopt;
        transactionOpen = false;
        // A failed write prevents the commit. If the third of five writes fails, the last two are
        // never sent and the first two are rolled back.
        std::optional<std::string> error = std::move(writeError);
        if (!error) error = database->Commit();
        // A failed COMMIT can leave the transaction open, and rolling back releases the write
        // lock.
        if (error) database->Rollback();
        return error;
    }

    bool Transact(const std::function<void()>& body) {
        // A nested update joins the outer one. Its true says nothing about saving, because the
        // commit happens when the outermost call ends. If its body throws and the outer body
        // catches that, the nested writes stay.
        if (depth > 0) {
            body();
            return true;
        }
        // The body runs even when this fails; its writes then reach only the cache, and the error
        // is reported at the end.
        std::optional<std::string> error = Open();
        // Copied after Open, so undoing a throwing body returns to the refreshed values and not to
        // stale ones. Each outermost update pays for a copy of the whole cache.
        Cache before = cache;
        ++depth;
        try {
            body();
        } catch (...) {
            --depth;
            if (transactionOpen) database->Rollback();
            transactionOpen = false;
            cache = std::move(before);
            throw;
        }
        --depth;
        if (!error) error = Close();
        if (!error) return true;
        Report("could not save a change to " + QuotedPath(file) + " (" + *error +
               "); the new values last for this run only");
        return false;
    }

    void ReplaceCorrupt(const std::string& reason) {
        std::error_code ec;
        const fs::path aside = MoveAside(file, ec);
        if (ec) {
            return Report(QuotedPath(file) + " is not a readable store (" + reason +
                          ") and could not be moved aside (" + ec.message() +
                          "); settings are kept in memory and will not be saved this run");
        }
        Report(QuotedPath(file) + " is not a readable store (" + reason + "); moved it to " +
               QuotedPath(aside) + " and started with an empty store");
        try {
            // The old name is free now, so this creates a new file. A second failure, even
            // corruption, falls back to memory instead of moving files again.
            Load();
        } catch (const PreferenceDatabaseError& error) {
            ReportMemoryOnly(error.what());
        }
    }

    // The disk comes first because the cache step moves `value` away. The cache takes the new
    // value even when the disk write failed, so later reads in this run see it.
    void Write(std::string_view key, PreferenceValue value) {
        if (depth > 0) {
            // Inside an Update the write joins its transaction; without one (it
            // could not be opened) nothing goes to disk, so nothing half-done does.
            if (transactionOpen && !writeError) writeError = database->Upsert(key, value);
        } else if (database) {
            if (const auto error = database->Upsert(key, value)) {
                Report("could not save key " + Quoted(key) + " to " + QuotedPath(file) + " (" + *error +
                       "); the new value lasts for this run only");
            }
        }
        // Looking up by view first means a key string is allocated only for a new key.
        const auto found = cache.find(key);
        if (found != cache.end()) {
            found->second = std::move(value);
        } else {
            cache.emplace(std::string(key), std::move(value));
        }
    }
};

PreferenceStore::PreferenceStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PreferenceStore::PreferenceStore(PreferenceStore&& other) noexcept = default;
PreferenceStore& PreferenceStore::operator=(PreferenceStore&& other) noexcept = default;
// Destroying the Impl needs its complete type, which this source file defines.
PreferenceStore::~PreferenceStore() = default;

// Database errors do not escape: Attach turns them into log lines and a memory-only store.
// IsPersistent tells which kind came back.
PreferenceStore PreferenceStore::Open(const fs::path& file, Log log) {
    auto impl = std::make_unique<Impl>();
    impl->file = file;
    impl->log = std::move(log);
    impl->Attach();
    return PreferenceStore(std::move(impl));
}

// An Impl with neither database nor log, so writes stay in the cache and nothing is reported.
PreferenceStore PreferenceStore::InMemory() { return PreferenceStore(std::make_unique<Impl>()); }

int PreferenceStore::GetInt(std::string_view key) const { return ReadAs<int>(impl_->cache, key); }
float PreferenceStore::GetFloat(std::string_view key) const { return ReadAs<float>(impl_->cache, key); }
std::string PreferenceStore::GetString(std::string_view key) const {
    return ReadAs<std::string>(impl_->cache, key);
}

void PreferenceStore::SetInt(std::string_view key, int value) { impl_->Write(key, value); }
void PreferenceStore::SetFloat(std::string_view key, float value) { impl_->Write(key, value); }
void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    impl_->Write(key, std::string(value));
}

// The callback gets this same store, so its setters see depth above 0 and join the transaction.
// The result is also true for a memory-only store.
bool PreferenceStore::Update(const std::function<void(PreferenceStore&)>& change) {
    return impl_->Transact([&] { change(*this); });
}

// Reading inside the update keeps counters right across processes. If the cache holds 4 and
// another process has committed 5, the refresh loads 5 and adding one stores 6. The result is
// returned even if saving failed, which only the log shows.
int PreferenceStore::UpdateInt(std::string_view key, const std::function<int(int)>& change) {
    int result = 0;
    Update([&](PreferenceStore& store) {
        result = change(store.GetInt(key));
        store.SetInt(key, result);
    });
    return result;
}

bool PreferenceStore::HasKey(std::string_view key) const { return impl_->cache.contains(key); }

std::vector<std::pair<std::string, PreferenceValue>> PreferenceStore::Entries() const {
    std::vector<std::pair<std::string, PreferenceValue>> entries(impl_->cache.begin(), impl_->cache.end());
    // The hash map has no useful order. Keys are unique, so comparing them alone gives a fixed
    // one.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return entries;
}

std::optional<ValueType> PreferenceStore::TypeOf(std::string_view key) const {
    const auto found = impl_->cache.find(key);
    if (found == impl_->cache.end()) return std::nullopt;
    // Qualified because the member of the same name hides the free function.
    return busline::TypeOf(found->second);
}

// True means the file was opened and loaded; a single save can still fail later.
bool PreferenceStore::IsPersistent() const { return impl_->database.has_value(); }

}  // namespace busline
