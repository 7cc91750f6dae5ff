/*
 * Copies both balances from Progress into their labels on each update, so a change shows without
 * any notification. A label that is not set is skipped, which lets a screen show just one of them.
 */
#include "gameplay/CoinsDiamondsDisplayCount.h"

#include <string>

#include "frame/Progress.h"
#include "ui/Text.h"

namespace busline {

void CoinsDiamondsDisplayCount::Update() {
    if (CoinsCountDisplay) CoinsCountDisplay->text = std::to_string(Progress::TotalCoins());
    if (DiamondsCountDisplay) DiamondsCountDisplay->text = std::to_string(Progress::TotalDiamonds());
}

void CoinsDiamondsDisplayCount::Describe(TypeBuilder<CoinsDiamondsDisplayCount>& t) {
    t.Field("CoinsCountDisplay", &CoinsDiamondsDisplayCount::CoinsCountDisplay)
        .Field("DiamondsCountDisplay", &CoinsDiamondsDisplayCount::DiamondsCountDisplay);
}

}  // namespace busline
