/*
 * Builds the shop's row of cells at start and routes their buy buttons to the purchase code. Each
 * shown entry names a product of the settings' list; its cell is instantiated, placed, tied to
 * that product as its view and given click listeners. The listeners and the scene bindings end in
 * the same two purchase methods.
 */
#include "rewards/ProductsPurchaseHandler.h"

#include "core/Engine.h"
#include "core/GameObject.h"
#include "frame/VELMGameplaySettings.h"
#include "rewards/ProductPurchase.h"
#include "rewards/ProductUI.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"

namespace busline {

void ProductsPurchaseHandler::Start() {
    for (std::size_t i = 0; i < Products.size(); ++i) MakeCell(Products[i], static_cast<int>(i));
}

// Makes the cell for one entry. An id outside the product list is logged and skipped; a missing
// parent, or a cell without a ProductUI, ends the call silently.
void ProductsPurchaseHandler::MakeCell(const ProductDisplay& shown, int slot) {
    auto& products = VELMGameplaySettings::getProducts();
    if (shown.ProductId < 0 || shown.ProductId >= static_cast<int>(products.size())) {
        world().engine().log().Error("shop: product " + std::to_string(shown.ProductId) + " is not in the product list (" +
                                     std::to_string(products.size()) + " products); its cell is left out");
        return;
    }
    if (!ProducUIParent) return;
    GameObject* cell = world().engine().scenes().Instantiate(ProductUICell, &ProducUIParent->transform());
    ProductUI* ui = cell ? cell->GetComponent<ProductUI>() : nullptr;
    if (!ui) return;
    if (auto* rect = cell->GetComponent<RectTransform>()) {
        const float n = static_cast<float>(Products.size());
        // Centres the row on x = 0. Three cells 200 wide with a spacing of 24 sit at -224, 0 and
        // 224. The count includes skipped entries, so the others keep their places.
        rect->anchoredPosition.x = (static_cast<float>(slot) - (n - 1.0f) * 0.5f) * (rect->sizeDelta.x + CellSpacing);
    }
    // Used as a list index here but compared with ProductInfo::ProductId on a press, so both must
    // agree for a button to buy the product its cell shows.
    const int id = shown.ProductId;
    ProductInfo& product = products[static_cast<std::size_t>(id)];
    // The view is attached first, so it is in place when Init() runs.
    product.Product = ui;
    product.Init();
    if (ui->CoinPurchaseButton)
        ui->CoinPurchaseButton->onClickListeners.push_back([this, id] { PurchaseProductWithCoinsWithProductId(id); });
    if (ui->DiamondPurchaseButton)
        ui->DiamondPurchaseButton->onClickListeners.push_back([this, id] { PurchaseProductWithDiamondsWithProductId(id); });
    if (ui->Icon && shown.Icon) ui->Icon->sprite = shown.Icon;
}

void ProductsPurchaseHandler::PurchaseProductWithCoinsWithProductId(int id) {
    for (ProductInfo& p : VELMGameplaySettings::getProducts())
        if (p.ProductId == id) ProductPurchase::TryPurchaseWithCoins(p);
}

void ProductsPurchaseHandler::PurchaseProductWithDiamondsWithProductId(int id) {
    for (ProductInfo& p : VELMGameplaySettings::getProducts())
        if (p.ProductId == id) ProductPurchase::TryPurchaseWithDiamonds(p);
}

void ProductsPurchaseHandler::Describe(TypeBuilder<ProductsPurchaseHandler>& t) {
    using H = ProductsPurchaseHandler;
    t.Field("Products", &H::Products)
        .Field("ProducUIParent", &H::ProducUIParent)
        .Field("ProductUICell", &H::ProductUICell)
        .Field("CellSpacing", &H::CellSpacing)
        .Op("PurchaseProductWithCoinsWithProductId", &H::PurchaseProductWithCoinsWithProductId)
        .Op("PurchaseProductWithDiamondsWithProductId", &H::PurchaseProductWithDiamondsWithProductId);
}

}  // namespace busline
