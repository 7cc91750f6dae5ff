/*
 * Keeps a cached count in step with the store and pushes it to the screen entry. Init loads and
 * shows it; UpdatePurchase adds the grant in the store, caches the result and shows that.
 * UpdatePurchase does not call CanPurchase, so the caller has to ask first.
 */
#include "frame/ProductInfo.h"

#include "core/Engine.h"
#include "frame/Progress.h"

namespace busline {

std::string ProductInfo::StoreKey() const { return Progress::ProductKey(ProductId); }

void ProductInfo::RefreshPurchasedCount() { PurchasedCount = Progress::ProductCount(ProductId); }

bool ProductInfo::CanPurchase() const {
    // Answers from the cached count, which is only as fresh as the last Init, refresh or purchase.
    if (!Consumeable && PurchasedCount != 0) {
        Engine::Current().log().Info("Non-Consumable Already Purchased, Cannot Purchase More");
        return false;
    }
    return true;
}

void ProductInfo::UpdatePurchase() {
    // Adds to what the store holds now (another screen or process may have
    // changed it since this record read it), saturating at the int limits.
    PurchasedCount = Progress::AddToCounter(StoreKey(), AmmountToAddWhenPurchased);
    // Has to follow the new count, because the entry is handed this record to display.
    RefreshEntry();
    Engine::Current().log().Info("Updating Product " + StoreKey() + " " + std::to_string(PurchasedCount));
}

void ProductInfo::Init() {
    RefreshPurchasedCount();
    RefreshEntry();
}

void ProductInfo::RefreshEntry() const {
    // With no entry linked, the count is still updated and only the display step is skipped.
    if (Product) Product->Show(*this);
}

void ProductInfo::Describe(RecordBuilder<ProductInfo>& r) {
    r.Field("ProductId", &ProductInfo::ProductId)
        .Field("ProductName", &ProductInfo::ProductName)
        .Field("Consumeable", &ProductInfo::Consumeable)
        .Field("AmmountToAddWhenPurchased", &ProductInfo::AmmountToAddWhenPurchased)
        .Field("PurchasedCount", &ProductInfo::PurchasedCount)
        .Field("PurchaseWithCoins", &ProductInfo::PurchaseWithCoins)
        .Field("PurchaseWithDiamonds", &ProductInfo::PurchaseWithDiamonds)
        .Field("PriceInCoins", &ProductInfo::PriceInCoins)
        .Field("PriceInDiamonds", &ProductInfo::PriceInDiamonds);
}

}  // namespace busline
