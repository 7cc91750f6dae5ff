#pragma once

namespace busline {

struct ProductInfo;

// Buying a product of the settings' list with coins or diamonds. A purchase
// needs the price kind allowed, a balance at least the price, and a product
// that may still be bought (a non-consumable is bought once); the count and
// the balance then change in one store transaction, so a crash can neither
// take the money without the product nor give the product for free.
class ProductPurchase {
public:
    ProductPurchase() = delete;

    static bool TryPurchaseWithCoins(ProductInfo& product);
    static bool TryPurchaseWithDiamonds(ProductInfo& product);
};

}  // namespace busline
