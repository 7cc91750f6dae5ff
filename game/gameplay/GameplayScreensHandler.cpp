/*
 * Switches the overlay screens on and off and keeps the game clock, the stored level progress and
 * the ads in step with them. Start resolves and hides the screens, and it must run before the
 * static operations have any effect, since they reach the scene through Instance. A completed
 * level goes either straight to the complete screen or through the card screen, whose closing
 * operation leads there. Leaving by restart, home or next level restores normal time and then
 * loads a scene.
 */
#include "gameplay/GameplayScreensHandler.h"

#include <string>

#include "ads/AdInitializer.h"
#include "core/Engine.h"
#include "frame/Progress.h"
#include "frame/SceneNames.h"
#include "frame/VELMApplication.h"
#include "ui/Text.h"

namespace busline {
namespace {
// An unset reference counts as not shown, so callers need no null check of their own.
bool Shown(const Ref<GameObject>& screen) { return screen && screen->activeSelf(); }

void Show(const Ref<GameObject>& screen, bool shown) {
    if (screen) screen->SetActive(shown);
}

// A screen left unset in the scene is found by its conventional name.
void FindByName(World& world, Ref<GameObject>& screen, const char* name) {
    if (!screen) screen = world.Find(name);
}
}  // namespace

GameplayScreensHandler* GameplayScreensHandler::Instance() {
    if (!Engine::HasCurrent()) return nullptr;
    // A handler whose Start has not run is passed over, because Start would hide again any screen
    // opened before it.
    for (auto* handler : Engine::Current().world().FindObjectsOfType<GameplayScreensHandler>(true))
        if (handler->started_) return handler;
    return nullptr;
}

void GameplayScreensHandler::Start() {
    started_ = true;
    // The lookups come before the hiding, so that screens found by name are hidden too.
    // RandomCardScreen gets neither step here.
    FindByName(world(), PauseScreen, "PauseScreen");
    FindByName(world(), GCScreen, "GameCompleteScreen");
    FindByName(world(), GFScreen, "GameFailScreen");
    Show(GCScreen, false);
    Show(PauseScreen, false);
    Show(GFScreen, false);
}

void GameplayScreensHandler::SetTimeScale(float scale) { world().engine().clock().setTimeScale(scale); }

void GameplayScreensHandler::PauseButtonPressed() {
    // Set ahead of the early return, so a repeated press slows the clock again but shows no second
    // ad.
    SetTimeScale(kScreenTimeScale);
    if (Shown(PauseScreen)) return;
    Show(PauseScreen, true);
    AdInitializer::ShowGamePausedAdd();
}

void GameplayScreensHandler::ResumeButtonPressed() {
    SetTimeScale(1.0f);
    if (Shown(PauseScreen)) Show(PauseScreen, false);
}

void GameplayScreensHandler::RestartButtonPressed() {
    // The clock belongs to the engine, not the scene, so the slow scale is undone before loading.
    SetTimeScale(1.0f);
    VELMApplication::LoadLevel(SceneNames::Gameplay);
}

void GameplayScreensHandler::HomeButtonPressed() {
    SetTimeScale(1.0f);
    VELMApplication::LoadLevel(SceneNames::LevelSelection);
    AdInitializer::ShowBackToMainMenuScreenAdd();
}

void GameplayScreensHandler::NextLevelButtonPressed() {
    const int level = Progress::SelectedLevel();
    const int next = Progress::NextLevelKeepingLast(level, Progress::TotalLevels());
    // When there is no further level, next equals level, nothing is stored and the reload replays
    // the same one.
    if (next != level) Progress::SetSelectedLevel(next);
    RestartButtonPressed();
}

void GameplayScreensHandler::GiftDidGivenNonStatic() {
    world().engine().log().Info("Gift Did Given Non Static");
    Show(RandomCardScreen, false);
    ShowLevelCompleteScreen();
}

void GameplayScreensHandler::ShowTripResult(std::string result) {
    if (TripResult) TripResult->text = std::move(result);
}

void GameplayScreensHandler::CloseLevelComplete() {
    // Hiding the screen also lets ShowLevelCompleteScreen pass its check again when the next level
    // ends.
    Show(GCScreen, false);
    SetTimeScale(1.0f);
}

void GameplayScreensHandler::LevelDidCompleted() {
    GameplayScreensHandler* self = Instance();
    if (!self) return;
    self->SetTimeScale(kScreenTimeScale);
    // With a card to give, the unlock waits until GiftDidGivenNonStatic runs; the clock stays
    // slowed meanwhile.
    if (self->GiveCardOnLevelComplete) {
        Show(self->RandomCardScreen, true);
        return;
    }
    ShowLevelCompleteScreen();
}

void GameplayScreensHandler::ShowLevelCompleteScreen() {
    GameplayScreensHandler* self = Instance();
    // While the complete screen is open, a repeated call returns before unlocking or showing an ad
    // again.
    if (!self || Shown(self->GCScreen)) return;
    Progress::UnlockLevelAfterCompletion();
    Show(self->GCScreen, true);
    AdInitializer::ShowGameCompleteScreenAdd();
}

void GameplayScreensHandler::LevelDidFailed(FailureCause cause) {
    GameplayScreensHandler* self = Instance();
    if (!self || Shown(self->GFScreen)) return;
    // The first cause is the one the player sees; later ones change nothing.
    self->failure_ = cause;
    self->world().engine().log().Info("level failed: " + std::string(FailureName(cause)));
    if (self->FailReason) self->FailReason->text = std::string(FailureMessage(cause));
    Show(self->GFScreen, true);
    self->SetTimeScale(kScreenTimeScale);
    AdInitializer::ShowGameFaillScreenAdd();
}

void GameplayScreensHandler::Describe(TypeBuilder<GameplayScreensHandler>& t) {
    using H = GameplayScreensHandler;
    // Other components send these operations by string, so a renamed one must change at its
    // senders too.
    t.Field("PauseScreen", &H::PauseScreen)
        .Field("GCScreen", &H::GCScreen)
        .Field("GFScreen", &H::GFScreen)
        .Field("RandomCardScreen", &H::RandomCardScreen)
        .Field("FailReason", &H::FailReason)
        .Field("TripResult", &H::TripResult)
        .Field("GiveCardOnLevelComplete", &H::GiveCardOnLevelComplete)
        .Op("PauseButtonPressed", &H::PauseButtonPressed)
        .Op("ResumeButtonPressed", &H::ResumeButtonPressed)
        .Op("RestartButtonPressed", &H::RestartButtonPressed)
        .Op("HomeButtonPressed", &H::HomeButtonPressed)
        .Op("NextLevelButtonPressed", &H::NextLevelButtonPressed)
        .Op("GiftDidGivenNonStatic", &H::GiftDidGivenNonStatic)
        .Op("ShowTripResult", &H::ShowTripResult)
        .Op("CloseLevelComplete", &H::CloseLevelComplete)
        .Op("LevelDidCompletedNonStatic", &H::LevelDidCompletedNonStatic)
        .Op("LevelDidFailedNonStatic", &H::LevelDidFailedNonStatic);
}

}  // namespace busline
