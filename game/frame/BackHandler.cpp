/*
 * Shows the banner ad when the menu starts, then polls the back key every frame and leaves on a
 * press.
 */
#include "frame/BackHandler.h"

#include "ads/AdInitializer.h"
#include "core/Engine.h"
#include "frame/BackKey.h"

namespace busline {

void BackHandler::Start() { AdInitializer::ShowBannerView(); }

void BackHandler::Update() {
    if (BackKey::WentDown(world().engine())) BackKey::LeaveTo(world().engine(), BackSceneName);
}

void BackHandler::Describe(TypeBuilder<BackHandler>& t) { t.Field("BackSceneName", &BackHandler::BackSceneName); }

}  // namespace busline
