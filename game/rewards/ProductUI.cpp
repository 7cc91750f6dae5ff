/*
 * Fills one shop cell from a product's current state. Show() writes the texts, then decides which
 * owned mark, count and buy buttons are visible, so a call after a purchase brings the whole cell
 * up to date. The small helpers skip unset references, which lets a cell layout leave parts out.
 */
#include "rewards/ProductUI.h"

#include <string>

#include "core/GameObject.h"
#include "frame/ProductInfo.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace busline {
namespace {
void SetActive(const Ref<GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}
// Same for a component reference: the component's whole game object is switched, not just the
// component.
template <class C>
void SetActive(const Ref<C>& part, bool active) {
    if (part) part->gameObject().SetActive(active);
}
void SetText(const Ref<Text>& label, const std::string& value) {
    if (label) label->text = value;
}
}  // namespace

// Sets the visibility of the count, marks, prices and buttons both ways on each call, so nothing
// lingers from the product state shown before.
void ProductUI::Show(const ProductInfo& product) {
    SetText(Name, product.ProductName);
    SetText(Ammount, std::to_string(product.AmmountToAddWhenPurchased));
    std::string status;
    bool buyable = true;
    if (!product.Consumeable) {
        status += " Non-Consumeable ";
        SetActive(ConsumablePurchasedCount, false);
        // A non-consumable can be bought once: any count other than 0 marks it owned, and buyable
        // then turns off both buy buttons below.
        const bool owned = product.PurchasedCount != 0;
        SetActive(NonConsumableLockedImage, !owned);
        SetActive(NonConsumablePurchasedImage, owned);
        buyable = !owned;
    } else {
        status += " Consumeable ";
        SetText(ConsumablePurchasedCount, std::to_string(product.PurchasedCount));
        SetActive(ConsumablePurchasedCount, true);
        SetActive(NonConsumableLockedImage, false);
        SetActive(NonConsumablePurchasedImage, false);
    }
    const bool coins = buyable && product.PurchaseWithCoins;
    const bool diamonds = buyable && product.PurchaseWithDiamonds;
    // The pieces carry their own spaces: a consumable sold for coins only reads " Consumeable
    // Purchase with  Coins ". An owned non-consumable stops at " Non-Consumeable ".
    if (coins || diamonds) status += " Purchase with ";
    if (coins) status += " Coins ";
    if (diamonds) status += " Diamonds ";
    SetActive(CoinPurchaseButton, coins);
    SetActive(PriceInCoins, coins);
    // A price text is written only while it is visible; a hidden one keeps its old value.
    if (coins) SetText(PriceInCoins, std::to_string(product.PriceInCoins));
    SetActive(DiamondPurchaseButton, diamonds);
    SetActive(PriceInDiamonds, diamonds);
    if (diamonds) SetText(PriceInDiamonds, std::to_string(product.PriceInDiamonds));
    SetText(DebugStat, status);
}

void ProductUI::Describe(TypeBuilder<ProductUI>& t) {
    t.Field("PriceInCoins", &ProductUI::PriceInCoins)
        .Field("PriceInDiamonds", &ProductUI::PriceInDiamonds)
        .Field("Name", &ProductUI::Name)
        .Field("ConsumablePurchasedCount", &ProductUI::ConsumablePurchasedCount)
        .Field("Ammount", &ProductUI::Ammount)
        .Field("DebugStat", &ProductUI::DebugStat)
        .Field("NonConsumableLockedImage", &ProductUI::NonConsumableLockedImage)
        .Field("Icon", &ProductUI::Icon)
        .Field("NonConsumablePurchasedImage", &ProductUI::NonConsumablePurchasedImage)
        .Field("CoinPurchaseButton", &ProductUI::CoinPurchaseButton)
        .Field("DiamondPurchaseButton", &ProductUI::DiamondPurchaseButton);
}

}  // namespace busline
