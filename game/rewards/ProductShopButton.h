#pragma once
#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

// The shop buttons of the menus: they remember where to come back to and
// open the shop.
class ProductShopButton : public Component {
public:
    void ProductsPurchaseButtonPressed();

    static void Describe(TypeBuilder<ProductShopButton>& t);
};

}  // namespace busline
