/*
 * Picks the network that fills one occurrence of a game event.
 * RefreshAdvertisementRandomRangeLimits has to run first, because the draw compares its number
 * with the slices and the total set there. GetRandomAdTypeShownThisTime then consults the skip
 * counter kept in the engine's prefs and draws by weight, answering NONE when nothing is to be
 * shown.
 */
#include "ads/AdvertisementEvent.h"

#include <algorithm>

#include "core/Engine.h"
#include "frame/Progress.h"

namespace busline {

void AdvertisementEvent::RefreshAdvertisementRandomRangeLimits() {
    int sum = 0;
    for (AdvertisementInfo& info : Advertisements) {
        // Weights 30, 50 and 20 give the slices [0, 30), [30, 80) and [80, 100) and a maximum of
        // 100.
        info.RandomRangeStart = sum;
        info.RandomRangeEnd = sum + info.Percentage;
        sum = info.RandomRangeEnd;
    }
    MaximumPercentage = sum;
}

bool AdvertisementEvent::PassesSkipRule(Engine& engine) const {
    if (SkipCount == 0) return true;
    const std::string key = Progress::SkipCountKey(NameOf(DefinedName));
    const int count = engine.prefs().GetInt(key) + 1;
    // With SkipCount 2, the first two occurrences store 1 and 2 and are skipped; the third reaches
    // 3, passes and puts the counter back to 0.
    if (count > SkipCount) {
        engine.log().Info("Have To Skip Ad " + std::to_string(SkipCount) + " Times");
        engine.prefs().SetInt(key, 0);
        return true;
    }
    engine.prefs().SetInt(key, count);
    return false;
}

AdvertisementType AdvertisementEvent::GetRandomAdTypeShownThisTime(Engine& engine) const {
    Log& log = engine.log();
    for (int attempt = 0; attempt <= kMaxIconRedraws; ++attempt) {
        if (!PassesSkipRule(engine)) return AdvertisementType::NONE;
        const int r = engine.random().Range(0, MaximumPercentage);
        if (Advertisements.size() == 1 && Advertisements.front().Type == AdvertisementType::IconAd) {
            log.Info("Selection Screen None");
            return AdvertisementType::NONE;
        }
        bool redraw = false;
        for (const AdvertisementInfo& info : Advertisements) {
            log.Info("Advertisement " + std::string(NameOf(info.Type)));
            // Slices are half-open: with the weights 30 and 50, the number 30 belongs to the
            // second entry, and an entry of weight 0 is never drawn.
            if (r < info.RandomRangeStart || r >= info.RandomRangeEnd) continue;
            if (info.Type != AdvertisementType::IconAd) {
                log.Info("Random Number Was " + std::to_string(r) + " And Generating Ad " + std::string(NameOf(info.Type)));
                return info.Type;
            }
            log.Info("Was Selection Icon Ad, Looping Again");
            redraw = true;
            break;
        }
        if (!redraw) return AdvertisementType::NONE;
    }
    return AdvertisementType::NONE;
}

bool AdvertisementEvent::TestExistenceOfAdvertisement(AdvertisementType type) const {
    return std::any_of(Advertisements.begin(), Advertisements.end(), [type](const AdvertisementInfo& i) { return i.Type == type; });
}

}  // namespace busline
