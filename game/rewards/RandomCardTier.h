#pragma once
#include <string>
#include <vector>

#include "core/TypeRegistry.h"

namespace busline {

class Random;

// The gifts one tier of cards may give: a product of the settings' list,
// coins or diamonds, each kind as likely as the others that are switched on,
// and within a kind every listed entry as likely as the rest.
struct RandomCardTier {
    std::vector<int> ProductIds;  // indexes into the settings' product list
    std::vector<int> Diamonds;
    std::vector<int> Coins;
    int TierId = 0;
    bool GiveProduct = true;
    bool GiveCoins = true;
    bool GiveDiamonds = true;

    // Draws and grants one gift; returns the message for the player, "No
    // Gift" when every kind is off, "No Gift Left" when only products are on
    // and every one of them is owned.
    std::string GiveRandomGift(Random& random) const;

    static void Describe(RecordBuilder<RandomCardTier>& r);

private:
    bool ProductsOn() const { return GiveProduct && !ProductIds.empty(); }
    bool CoinsOn() const { return GiveCoins && !Coins.empty(); }
    bool DiamondsOn() const { return GiveDiamonds && !Diamonds.empty(); }
    bool AnyProductGrantable() const;
};

}  // namespace busline
