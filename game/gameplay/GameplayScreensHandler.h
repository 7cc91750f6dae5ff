#pragma once
#include <optional>

#include "core/Component.h"
#include "core/GameObject.h"
#include "core/TypeRegistry.h"
#include "gameplay/FailureCause.h"

namespace busline {

// The gameplay scene's overlay screens: pause, level complete (with the gift
// card screen before it when the scene asks), level failed. An open screen
// slows the game to a crawl; the complete screen applies the unlock rule.
// Failure sources reach it through the static operations, without a reference,
// and pass their cause: the failed screen says it in `FailReason`.
class Text;

class GameplayScreensHandler : public Component {
public:
    Ref<GameObject> PauseScreen;
    Ref<GameObject> GCScreen;
    Ref<GameObject> GFScreen;
    Ref<GameObject> RandomCardScreen;
    Ref<Text> FailReason;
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
