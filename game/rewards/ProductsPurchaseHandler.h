#pragma once
#include <vector>

#include "core/AssetRef.h"
#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"
#include "rewards/ProductDisplay.h"

namespace busline {

class GameObject;

// The product shop: a cell per shown product, whose buy buttons buy it with
// coins or diamonds.
class ProductsPurchaseHandler : public Component {
public:
    std::vector<ProductDisplay> Products;  // in display order
    Ref<GameObject> ProducUIParent;
    TemplateRef ProductUICell;
    // Reference pixels between two cells; the row is centred.
    float CellSpacing = 24.0f;

    void Start() override;

    // For scene bindings: the same purchase for every settings product with that id.
    void PurchaseProductWithCoinsWithProductId(int id);
    void PurchaseProductWithDiamondsWithProductId(int id);

    static void Describe(TypeBuilder<ProductsPurchaseHandler>& t);

private:
    void MakeCell(const ProductDisplay& shown, int slot);
};

}  // namespace busline
