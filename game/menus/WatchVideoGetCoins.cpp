/*
 * Asks the ad service in each late update whether a rewarded video can be shown and sets the
 * button to match; a press goes straight to that service. Without `UI` the question is skipped and
 * `CanShow` keeps its value.
 */
#include "menus/WatchVideoGetCoins.h"

#include "ads/AdInitializer.h"
#include "core/GameObject.h"

namespace busline {

void WatchVideoGetCoins::LateUpdate() {
    if (!UI) return;
    CanShow = AdInitializer::CanShowVireoAdIncentivized();
    UI->SetActive(CanShow);
}

void WatchVideoGetCoins::WatchVideoAndGetCoins() { AdInitializer::ShowVireoAdIncentivizedGetCoins(); }

void WatchVideoGetCoins::Describe(TypeBuilder<WatchVideoGetCoins>& t) {
    t.Field("UI", &WatchVideoGetCoins::UI)
        .Field("CanShow", &WatchVideoGetCoins::CanShow)
        .Op("WatchVideoAndGetCoins", &WatchVideoGetCoins::WatchVideoAndGetCoins);
}

}  // namespace busline
