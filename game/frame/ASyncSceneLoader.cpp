/*
 * Runs a scene load behind a loading panel. DemoSceneLoadAsync resets the display and starts
 * LoadingRoutine, which gives the panel time to fade in and then begins the load. From there
 * Update follows the shared operation each frame, until the new scene is active and
 * CoverTheNewScene takes the screen away. StayForTheFirstFrame has to run before the switch, or
 * this object and its panel would go with the old scene.
 */
#include "frame/ASyncSceneLoader.h"

#include <algorithm>

#include "core/Engine.h"
#include "frame/HDK_UIFade.h"
#include "frame/SceneNames.h"
#include "ui/CanvasGroup.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace busline {

void ASyncSceneLoader::DemoSceneLoadAsync(std::string scene) {
    if (LoadingPercentage) LoadingPercentage->text = "0";
    // Cleared before ShowBar, which keeps the larger of the old and new values and would otherwise
    // leave the bar where it was.
    shown_ = 0.0f;
    ShowBar(0.0f);
    if (LoadingScreen) LoadingScreen->gameObject().SetActive(true);
    world().engine().clock().setTimeScale(1.0f);
    if (BlackGui) BlackGui->FadeOut();
    // Kept here because the next line moves the name out of `scene`; LeaveAfterFailure compares
    // and logs it.
    target_ = scene;
    StartRoutine(LoadingRoutine(std::move(scene)));
}

Routine ASyncSceneLoader::LoadingRoutine(std::string scene) {
    if (LoadingScreen) {
        // The panel takes the pointer input, so controls beneath it cannot be pressed during the
        // load.
        if (auto* group = LoadingScreen->gameObject().GetComponent<CanvasGroup>()) group->blocksRaycasts = true;
        LoadingScreen->FadeIn();
    }
    co_await WaitForSeconds(kPanelFadeInTime);
    async = world().engine().scenes().LoadSceneAsync(scene);
    async->allowSceneActivation = true;
    while (!async->isDone()) {
        ShowBar(async->progress());
        // The switch can follow from here on, so the screen is made to persist now. The routine
        // can end, since Update goes on following the operation.
        if (async->progress() >= kActivationProgress) {
            StayForTheFirstFrame();
            co_return;
        }
        co_await NextFrame();
    }
}

void ASyncSceneLoader::StayForTheFirstFrame() {
    if (staying_) return;
    staying_ = true;
    stayingIn_ = world().engine().scenes().activeSceneName();
    world().DontDestroyOnLoad(gameObject());
    if (LoadingScreen) world().DontDestroyOnLoad(LoadingScreen->gameObject());
}

void ASyncSceneLoader::Update() {
    // There is nothing to follow until the routine's wait for the panel is over.
    if (!async) return;
    // A failed load goes on to the main menu instead: covered the same way.
    if (staying_ && async->isDone() && world().engine().scenes().activeSceneName() != stayingIn_) {
        CoverTheNewScene();
    } else {
        ShowBar(async->progress());
    }
    if (async->isDone() && async->failed()) LeaveAfterFailure();
    if (LoadingPercentage) LoadingPercentage->text = ProgressReadout(shown_);
}

void ASyncSceneLoader::CoverTheNewScene() {
    // Frame 1 of the new scene: its systems have built what they need before
    // this Update (the navigation mesh among them) and its first draw follows
    // under this screen. Frame 2 draws the scene alone.
    ShowBar(1.0f);
    // The first call only counts, which leaves the screen up for that frame. The second removes
    // it, and any later call returns here, so nothing is destroyed twice.
    if (++framesOverNewScene_ != 2) return;
    if (LoadingScreen) world().Destroy(LoadingScreen->gameObject().transform().root().gameObject());
    world().Destroy(gameObject().transform().root().gameObject());
}

void ASyncSceneLoader::ShowBar(float progress) {
    // Each step of the load moves it on; nothing moves it back.
    progress = std::max(progress, shown_);
    shown_ = progress;
    if (LoadingScaleImage) {
        if (auto* image = LoadingScaleImage->GetComponent<Image>()) image->setFillAmount(progress);
    }
    if (LoadingTextMaskImage) {
        Transform& mask = LoadingTextMaskImage->transform();
        Vec3 scale = mask.localScale();
        scale.x = progress;
        mask.setLocalScale(scale);
    }
}

void ASyncSceneLoader::LeaveAfterFailure() {
    // Update calls this on every frame in which the operation reads as failed; the flag limits it
    // to one log entry and one fallback load.
    if (leftAfterFailure_) return;
    leftAfterFailure_ = true;
    Log& log = world().engine().log();
    // The main menu is itself the fallback, so when it is the scene that failed there is nowhere
    // else to go.
    if (target_ == SceneNames::MainMenu) {
        log.Error("loading screen: \"" + target_ + "\" failed to load");
        return;
    }
    log.Error("loading screen: \"" + target_ + "\" failed to load; going to \"" + std::string(SceneNames::MainMenu) + "\"");
    world().engine().scenes().LoadScene(SceneNames::MainMenu);
}

// The cast drops the fraction: 0.999 reads 99, and 100 appears only once progress reaches 1.
std::string ASyncSceneLoader::ProgressReadout(float progress) { return std::to_string(static_cast<int>(progress * 100.0f)); }

void ASyncSceneLoader::Describe(TypeBuilder<ASyncSceneLoader>& t) {
    t.Field("BlackGui", &ASyncSceneLoader::BlackGui)
        .Field("LoadingScreen", &ASyncSceneLoader::LoadingScreen)
        .Field("LoadingScaleImage", &ASyncSceneLoader::LoadingScaleImage)
        .Field("LoadingTextMaskImage", &ASyncSceneLoader::LoadingTextMaskImage)
        .Field("LoadingPercentage", &ASyncSceneLoader::LoadingPercentage)
        .Op("DemoSceneLoadAsync", &ASyncSceneLoader::DemoSceneLoadAsync);
}

}  // namespace busline
