#pragma once
#include <string>

#include "core/Ref.h"
#include "core/TypeRegistry.h"
#include "frame/ProductEntryView.h"

namespace busline {

// One entry of the gameplay settings' product list. The count the player
// holds lives in the progress store under "Product" + ProductId; this record
// mirrors it in PurchasedCount.
struct ProductInfo {
    int ProductId = 0;  // its index in the product list
    std::string ProductName;
    bool Consumeable = false;  // a non-consumable product is held at most once
    int AmmountToAddWhenPurchased = 0;
    int PurchasedCount = 0;
    bool PurchaseWithCoins = false;
    bool PurchaseWithDiamonds = false;
    int PriceInCoins = 0;
    int PriceInDiamonds = 0;
    // Set by the screen that shows the product; never authored.
    Ref<ProductEntryView> Product;

    // PurchasedCount := the stored count (0 when absent).
    void RefreshPurchasedCount();
    // False (with a log line) for a non-consumable product already held.
    bool CanPurchase() const;
    // Adds one grant, shows it and stores the new count.
    void UpdatePurchase();
    void Init();

    std::string StoreKey() const;

    static void Describe(RecordBuilder<ProductInfo>& r);

private:
    void RefreshEntry() const;
};

}  // namespace busline
