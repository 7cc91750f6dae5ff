#pragma once
#include <memory>
#include <string>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/Routine.h"
#include "core/SceneManager.h"
#include "core/TypeRegistry.h"

namespace busline {

class HDK_UIFade;
class Text;

// The animated loading screen: lifts the black cover, fades the loading panel
// in, then loads the target in the background while a bar and a whole-number
// readout show the same progress, from empty: the load's real steps (the scene
// file parsed, its objects built, the switch), never going back. The new
// scene replaces this one by itself; the screen stays over it for the new
// scene's first frame (its navigation mesh and its first draw, the slow
// part on a fresh data folder), then goes.
class ASyncSceneLoader : public Component {
public:
    static constexpr float kPanelFadeInTime = 1.0f;
    // From here on the loader only waits for the activation.
    static constexpr float kActivationProgress = AsyncOperation::kBuilt;

    Ref<HDK_UIFade> BlackGui;
    Ref<HDK_UIFade> LoadingScreen;       // its object carries a CanvasGroup
    Ref<GameObject> LoadingScaleImage;   // optional: an object with a filled Image
    Ref<GameObject> LoadingTextMaskImage;  // optional: scaled horizontally
    Ref<Text> LoadingPercentage;

    void DemoSceneLoadAsync(std::string scene);
    void Update() override;

    // Progress 0..1 as the readout shows it: a truncated whole percentage.
    static std::string ProgressReadout(float progress);
    const std::shared_ptr<AsyncOperation>& loading() const { return async; }

    static void Describe(TypeBuilder<ASyncSceneLoader>& t);

private:
    Routine LoadingRoutine(std::string scene);
    void ShowBar(float progress);
    // A target that fails to build must not leave the player on this screen.
    void LeaveAfterFailure();
    // Keeps this screen through the switch, over the new scene.
    void StayForTheFirstFrame();
    void CoverTheNewScene();

    std::shared_ptr<AsyncOperation> async;
    std::string target_;
    float shown_ = 0.0f;  // the most the bar has shown
    bool leftAfterFailure_ = false;
    bool staying_ = false;
    std::string stayingIn_;  // the loading scene's name
    int framesOverNewScene_ = 0;
};

}  // namespace busline
