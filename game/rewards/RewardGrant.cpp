/*
 * Books coins, diamonds or a product for the player and builds the message to show. Amounts go
 * straight to the progress store, while a product is updated through its entry in the settings'
 * list.
 */
#include "rewards/RewardGrant.h"

#include "core/Engine.h"
#include "frame/Progress.h"
#include "frame/VELMGameplaySettings.h"

namespace busline {
namespace {
// Ends in a space, so 50 coins read "Congratulations You Have Recieved 50 Coins".
const std::string kReceived = "Congratulations You Have Recieved ";
}

std::string RewardGrant::Coins(int amount) {
    Progress::AddTotalCoins(amount);
    return kReceived + std::to_string(amount) + " Coins";
}

std::string RewardGrant::Diamonds(int amount) {
    Progress::AddTotalDiamonds(amount);
    return kReceived + std::to_string(amount) + " Diamonds";
}

std::string RewardGrant::Product(int id) {
    auto& products = VELMGameplaySettings::getProducts();
    if (id < 0 || id >= static_cast<int>(products.size())) {
        Engine::Current().log().Error("reward: product " + std::to_string(id) + " is not in the product list (" +
                                      std::to_string(products.size()) + " products)");
        return "";
    }
    ProductInfo& product = products[static_cast<std::size_t>(id)];
    // Works on a reference, so the list's own entry is updated.
    product.UpdatePurchase();
    return kReceived + product.ProductName;
}

}  // namespace busline
