#pragma once
#include "core/Ref.h"
#include "core/TypeRegistry.h"
#include "frame/ProductEntryView.h"

namespace busline {

class Button;
class GameObject;
class Image;
class Text;

// One product's cell in the shop: name, amount per purchase, the count held
// (consumables) or the owned mark (non-consumables), and a coin and a
// diamond buy button as the product allows.
class ProductUI : public ProductEntryView {
public:
    Ref<Text> PriceInCoins;
    Ref<Text> PriceInDiamonds;
    Ref<Text> Name;
    Ref<Text> ConsumablePurchasedCount;
    Ref<Text> Ammount;
    Ref<Text> DebugStat;
    Ref<GameObject> NonConsumableLockedImage;
    Ref<Image> Icon;
    Ref<GameObject> NonConsumablePurchasedImage;
    Ref<Button> CoinPurchaseButton;
    Ref<Button> DiamondPurchaseButton;

    void Show(const ProductInfo& product) override;

    static void Describe(TypeBuilder<ProductUI>& t);
};

}  // namespace busline
