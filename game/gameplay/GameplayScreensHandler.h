#pragma once
#include <optional>
#include <string>

#include "core/Component.h"
#include "core/GameObject.h"
#include "core/TypeRegistry.h"
#include "gameplay/FailureCause.h"

namespace busline {

class Text;

// The gameplay scene's overlay screens: pause, level complete (with the gift
// card screen before it when the scene asks), level failed. An open screen
// slows the game to a crawl; the complete screen applies the unlock rule and
// shows the trip's result in `TripResult`. Failure sources reach it through
// the static operations, without a reference, and pass their cause: the
// failed screen says it in `FailReason`.

class GameplayScreensHandler : public Component {
public:
    Ref<GameObject> PauseScreen;
    Ref<GameObject> GCScreen;
    Ref<GameObject> GFScreen;
    Ref<GameObject> RandomCardScreen;
    Ref<Text> FailReason;
    Ref<Text> TripResult;
    bool GiveCardOnLevelComplete = false;

    static constexpr float kScreenTimeScale = 0.01f;

    // The started handler of the running game's scene, if any.
    static GameplayScreensHandler* Instance();

    void Start() override;

    void PauseButtonPressed();
    void ResumeButtonPressed();
    void RestartButtonPressed();
    void HomeButtonPressed();
    void NextLevelButtonPressed();
    void GiftDidGivenNonStatic();
    // The trip's result for the complete screen, before it opens.
    void ShowTripResult(std::string result);
    // Closes the complete screen for the next level in this scene.
    void CloseLevelComplete();
    void LevelDidCompletedNonStatic() { LevelDidCompleted(); }
    // The cause as its number, for a scene binding.
    void LevelDidFailedNonStatic(int cause) { LevelDidFailed(static_cast<FailureCause>(cause)); }

    static void LevelDidCompleted();
    static void ShowLevelCompleteScreen();
    static void LevelDidFailed(FailureCause cause);

    // The cause the failed screen shows, once it is shown.
    std::optional<FailureCause> failure() const { return failure_; }

    static void Describe(TypeBuilder<GameplayScreensHandler>& t);

private:
    void SetTimeScale(float scale);

    bool started_ = false;
    std::optional<FailureCause> failure_;
};

}  // namespace busline
