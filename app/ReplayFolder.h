#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/GameClock.h"
#include "core/WallClock.h"

namespace busline {

struct ReplayHeader;

// A fingerprint of the game's data files (names and contents) and of `more`:
// a replay plays only on the data it was recorded with.
std::uint64_t HashDataFiles(const std::filesystem::path& folder, const std::string& more = {});

// The data folder's small files other than the store and the lock (the
// advertising settings the run reads): a replay brings them along.
std::vector<std::pair<std::string, std::string>> ReadDataFiles(const std::filesystem::path& folder);

// The folder a replay runs in, with the recorded progress and files: a new
// one under the system's temporary folder, removed at the end, or the
// player's given one, which must not hold saved progress yet.
class ReplayFolder {
public:
    ReplayFolder() = default;
    ~ReplayFolder();
    ReplayFolder(const ReplayFolder&) = delete;
    ReplayFolder& operator=(const ReplayFolder&) = delete;

    // False with `error` set.
    bool Prepare(const std::string& given, const ReplayHeader& header, std::string& error);
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    bool temporary_ = false;
};

// Calendar time that follows the game's unscaled clock from a fixed start, so
// a recorded run and its replay see the same days.
class GameTimeWallClock final : public WallClock {
public:
    GameTimeWallClock(const GameClock& clock, std::int64_t startUtc) : clock_(clock), start_(startUtc) {}
    std::int64_t NowUtc() const override { return start_ + static_cast<std::int64_t>(clock_.unscaledTime()); }

private:
    const GameClock& clock_;
    std::int64_t start_;
};

}  // namespace busline
