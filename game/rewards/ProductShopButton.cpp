/*
 * Opens the product shop from a menu, after storing the main menu as the scene the shop's back
 * button returns to.
 */
#include "rewards/ProductShopButton.h"

#include "frame/Progress.h"
#include "frame/SceneNames.h"
#include "frame/VELMApplication.h"

namespace busline {

void ProductShopButton::ProductsPurchaseButtonPressed() {
    // Stored before the load so that it is set by the time the shop scene runs.
    Progress::SetProductBackScene(SceneNames::MainMenu);
    VELMApplication::LoadLevel(SceneNames::ProductPurchase);
}

void ProductShopButton::Describe(TypeBuilder<ProductShopButton>& t) {
    t.Op("ProductsPurchaseButtonPressed", &ProductShopButton::ProductsPurchaseButtonPressed);
}

}  // namespace busline
