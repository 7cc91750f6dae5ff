#pragma once
// The game's settings and small persistent state: typed values by key.
#include "store/PreferenceValue.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace busline {

// Reads come from memory; every Set is committed to disk before it returns, so a
// crash right after loses nothing. A key read with another type's getter (or not
// there at all) gives that type's default: 0, 0.0f or "". Not thread-safe.
// A moved-from store may only be assigned to or destroyed.
class PreferenceStore {
public:
    using Log = std::function<void(const std::string& line)>;

    // Opens or creates `file`, creating its folders. A damaged file is moved aside to
    // `<file>.corrupt-<n>` and the store starts empty; if the file cannot be used at
    // all the store lives in memory only (see IsPersistent). Each such event is logged.
    static PreferenceStore Open(const std::filesystem::path& file, Log log);
    // Never touches the disk.
    static PreferenceStore InMemory();

    PreferenceStore(PreferenceStore&& other) noexcept;
    PreferenceStore& operator=(PreferenceStore&& other) noexcept;
    ~PreferenceStore();

    int GetInt(std::string_view key) const;
    float GetFloat(std::string_view key) const;
    std::string GetString(std::string_view key) const;

    // A Set of another type replaces the key's type and value. A write that fails
    // is logged and the value is kept in memory for this run.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    // Read-modify-write as one transaction on the file, for anything that adds to
    // what is stored (wallet, counters, a purchase that takes the price and adds
    // the product). The write lock is taken first (BEGIN IMMEDIATE, waiting up to
    // 2 s for another process), then the cache is re-read from the file if another
    // connection changed it, then `change` runs: its Gets see the current values
    // and its Sets commit together or not at all. So two processes sharing one
    // file never lose an update. If `change` throws, nothing it set is kept
    // (neither on disk nor in memory) and the exception goes on. An Update inside
    // an Update joins the outer one. Returns false (and logs) if the change could
    // not be committed; its values then last for this run only.
    bool Update(const std::function<void(PreferenceStore&)>& change);
    // Update of one int: stores and returns change(current value).
    int UpdateInt(std::string_view key, const std::function<int(int)>& change);

    bool HasKey(std::string_view key) const;
    // Every stored key with its value, sorted by key.
    std::vector<std::pair<std::string, PreferenceValue>> Entries() const;
    std::optional<ValueType> TypeOf(std::string_view key) const;
    bool IsPersistent() const;

private:
    struct Impl;
    explicit PreferenceStore(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> impl_;
};

}  // namespace busline
