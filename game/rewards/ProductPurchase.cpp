/*
 * Sells one product for coins or diamonds through a shared routine, in which the currency picks
 * the price, the permission flag and the balance. Early checks turn a purchase down before a
 * transaction is opened; the transaction then tests balance and ownership again and changes both
 * amounts together. The product's count and display are refreshed afterwards, even when the
 * transaction declined.
 */
#include "rewards/ProductPurchase.h"

#include <string>

#include "ads/RatingSystem.h"
#include "core/Engine.h"
#include "frame/ProductInfo.h"
#include "frame/Progress.h"
#include "frame/StoreTransaction.h"

namespace busline {
namespace {

enum class Currency { Coins, Diamonds };

int Balance(Currency c) { return c == Currency::Coins ? Progress::TotalCoins() : Progress::TotalDiamonds(); }

bool TryPurchase(ProductInfo& product, Currency currency) {
    Log& log = Engine::Current().log();
    const bool coins = currency == Currency::Coins;
    // A negative price is refused below, since subtracting it would raise the balance. A price of
    // 0 passes with a balance of 0.
    const int price = coins ? product.PriceInCoins : product.PriceInDiamonds;
    const int balance = Balance(currency);
    log.Info("Trying To Purchase " + std::to_string(product.ProductId) + " Price  " + std::to_string(price) +
             (coins ? " Total Coins " : " Total Diamonds ") + std::to_string(balance));
    if (!(coins ? product.PurchaseWithCoins : product.PurchaseWithDiamonds)) {
        log.Info("Out 1");
        return false;
    }
    // An equal balance is enough.
    if (balance < price || price < 0) {
        log.Info("Out 2");
        return false;
    }
    product.RefreshPurchasedCount();
    if (!product.CanPurchase()) {
        log.Info("Out 3");
        return false;
    }
    // Two separate outcomes: paid says the steps inside ran to their end, committed that the
    // transaction was saved.
    bool paid = false;
    const bool committed = StoreTransaction::Run([&] {
        // Checked again inside: the values it changes are the ones it read.
        if (Balance(currency) < price) return;
        const int held = Progress::ProductCount(product.ProductId);
        // Leaves with nothing changed and paid still false, so the caller gets false.
        if (!product.Consumeable && held != 0) return;
        Progress::SetProductCount(product.ProductId, Progress::SaturatingAdd(held, product.AmmountToAddWhenPurchased));
        if (coins) {
            // The price is known not to be negative here, so negating it cannot overflow. 500
            // coins at a price of 120 leave 380.
            Progress::SetTotalCoins(Progress::SaturatingAdd(Progress::TotalCoins(), -price));
        } else {
            Progress::SetTotalDiamonds(Progress::SaturatingAdd(Progress::TotalDiamonds(), -price));
        }
        paid = true;
    });
    product.RefreshPurchasedCount();
    if (product.Product) product.Product->Show(product);
    if (!paid) {
        log.Info("Out 2");
        return false;
    }
    // A failed save still counts as a purchase: the result stays true, and a coin purchase is
    // still reported to RatingSystem.
    if (!committed) log.Error("shop: the purchase of \"" + product.ProductName + "\" could not be saved; it lasts for this run only");
    log.Info("Updating Product " + product.StoreKey() + " " + std::to_string(product.PurchasedCount));
    if (coins) RatingSystem::EventDidOccur("AnyCoinPurchase");
    return true;
}

}  // namespace

bool ProductPurchase::TryPurchaseWithCoins(ProductInfo& product) { return TryPurchase(product, Currency::Coins); }
bool ProductPurchase::TryPurchaseWithDiamonds(ProductInfo& product) { return TryPurchase(product, Currency::Diamonds); }

}  // namespace busline
