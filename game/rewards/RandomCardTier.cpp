/*
 * Draws a gift for one tier and grants it through RewardGrant. Each round picks a kind, then an
 * entry of that kind; a kind that is off or a product that cannot be granted leads to another
 * round. Product ids index the settings' list, whose purchase counts decide what can still be
 * given.
 */
#include "rewards/RandomCardTier.h"

#include "core/Engine.h"
#include "core/Random.h"
#include "frame/ProductInfo.h"
#include "frame/VELMGameplaySettings.h"
#include "rewards/RewardGrant.h"

namespace busline {
namespace {

// Far more draws than any real tier needs: a tier whose every kind keeps
// refusing ends instead of spinning.
constexpr int kMaxDraws = 1000;

// The list must not be empty; callers check ProductsOn(), CoinsOn() or DiamondsOn() first. The
// upper bound passed to Range() is meant to be exclusive.
template <class T>
const T& Pick(const std::vector<T>& list, Random& random) {
    return list[static_cast<std::size_t>(random.Range(0, static_cast<int>(list.size())))];
}

ProductInfo* Product(int id) {
    auto& products = VELMGameplaySettings::getProducts();
    if (id < 0 || id >= static_cast<int>(products.size())) return nullptr;
    return &products[static_cast<std::size_t>(id)];
}

// Consumables can be granted repeatedly, non-consumables only while none is held. A null product,
// from an id outside the list, is refused.
bool Grantable(const ProductInfo* p) { return p && (p->Consumeable || p->PurchasedCount == 0); }

}  // namespace

bool RandomCardTier::AnyProductGrantable() const {
    for (int id : ProductIds)
        if (Grantable(Product(id))) return true;
    return false;
}

// Redrawing keeps the switched-on kinds even: with products off, a draw of 0 is thrown away and
// coins and diamonds each end up with half the gifts.
std::string RandomCardTier::GiveRandomGift(Random& random) const {
    if (!ProductsOn() && !CoinsOn() && !DiamondsOn()) return "No Gift";
    std::string message = "No Gift Left";
    for (int draw = 0; draw < kMaxDraws; ++draw) {
        const int kind = random.Range(0, 3);
        if (kind == 0 && ProductsOn()) {
            ProductInfo* product = Product(Pick(ProductIds, random));
            if (Grantable(product)) {
                message = RewardGrant::Product(product->ProductId);
                break;
            }
            if (product) product->CanPurchase();  // logs the refusal
            // Coins or diamonds would end the loop on a later draw, so only a tier of products
            // alone needs this early stop.
            if (!CoinsOn() && !DiamondsOn() && !AnyProductGrantable()) break;
        } else if (kind == 1 && CoinsOn()) {
            message = RewardGrant::Coins(Pick(Coins, random));
            break;
        } else if (kind == 2 && DiamondsOn()) {
            message = RewardGrant::Diamonds(Pick(Diamonds, random));
            break;
        }
    }
    Engine::Current().log().Info(message);
    return message;
}

void RandomCardTier::Describe(RecordBuilder<RandomCardTier>& r) {
    r.Field("ProductIds", &RandomCardTier::ProductIds)
        .Field("Diamonds", &RandomCardTier::Diamonds)
        .Field("Coins", &RandomCardTier::Coins)
        .Field("TierId", &RandomCardTier::TierId)
        .Field("GiveProduct", &RandomCardTier::GiveProduct)
        .Field("GiveCoins", &RandomCardTier::GiveCoins)
        .Field("GiveDiamonds", &RandomCardTier::GiveDiamonds);
}

}  // namespace busline
