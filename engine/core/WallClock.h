#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace busline {

// Calendar time in whole seconds since 1970-01-01 00:00:00 UTC. The game runs
// on GameClock; this is only for what follows the player's real days (the
// daily rewards). Tests install a ManualWallClock on the engine.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual std::int64_t NowUtc() const = 0;

    // "YYYY-MM-DDTHH:MM:SSZ"; years outside 0..9999 are clamped to them.
    static std::string Format(std::int64_t utcSeconds);
    // The inverse of Format, strictly: anything else (a local time, a
    // truncated value, 25:00) is nullopt.
    static std::optional<std::int64_t> Parse(std::string_view text);
};

// The system's clock.
class SystemWallClock final : public WallClock {
public:
    std::int64_t NowUtc() const override;
};

// A clock that only moves when told to.
class ManualWallClock final : public WallClock {
public:
    explicit ManualWallClock(std::int64_t utcSeconds = 0) : now_(utcSeconds) {}
    std::int64_t NowUtc() const override { return now_; }
    void Set(std::int64_t utcSeconds) { now_ = utcSeconds; }
    void Advance(std::int64_t seconds) { now_ += seconds; }

private:
    std::int64_t now_;
};

}  // namespace busline
