/*
 * Shows a banner and requests the selection-screen ad on start, then polls the back key every
 * frame to leave for the menu scene.
 */
#include "frame/SelectionScreenBackHandler.h"

#include "ads/AdInitializer.h"
#include "core/Engine.h"
#include "frame/BackKey.h"

namespace busline {

void SelectionScreenBackHandler::Start() {
    AdInitializer::ShowBannerView();
    AdInitializer::ShowSelectionScreenEntredAd();
}

void SelectionScreenBackHandler::Update() {
    if (BackKey::WentDown(world().engine())) BackKey::LeaveTo(world().engine(), MainMenuSceneName);
}

void SelectionScreenBackHandler::Describe(TypeBuilder<SelectionScreenBackHandler>& t) {
    // Lets scene data replace the default "MainMenu".
    t.Field("MainMenuSceneName", &SelectionScreenBackHandler::MainMenuSceneName);
}

}  // namespace busline
