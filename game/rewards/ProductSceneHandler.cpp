/*
 * Leaves the shop on the back key or through StoreBackPressed, for the scene stored as the way
 * back, or for the main menu when that name is empty or does not resolve.
 */
#include "rewards/ProductSceneHandler.h"

#include "core/Engine.h"
#include "frame/BackKey.h"
#include "frame/Progress.h"
#include "frame/SceneNames.h"
#include "frame/VELMApplication.h"

namespace busline {

void ProductSceneHandler::Update() {
    if (BackKey::WentDown(world().engine())) StoreBackPressed();
}

void ProductSceneHandler::StoreBackPressed() {
    // The flag is not cleared again, so the key and the button pressed together start only one
    // load.
    if (leaving_) return;
    leaving_ = true;
    std::string back = Progress::ProductBackScene();
    if (back.empty() || !world().engine().scenes().Resolve(back)) {
        world().engine().log().Warning("shop: \"" + std::string(Progress::kProductBackScene) + "\" names no scene (\"" + back +
                                       "\"); back to the main menu");
        back = SceneNames::MainMenu;
    }
    VELMApplication::LoadLevel(back);
}

void ProductSceneHandler::Describe(TypeBuilder<ProductSceneHandler>& t) {
    t.Op("StoreBackPressed", &ProductSceneHandler::StoreBackPressed);
}

}  // namespace busline
