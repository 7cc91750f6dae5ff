/*
 * Runs the gameplay exit dialog. Start slows the clock, requests the dialog's ad and looks up the
 * main menu's name; both answers restore the clock first.
 */
#include "frame/ExitButtonGameplayHandler.h"

#include "ads/AdInitializer.h"
#include "core/Engine.h"
#include "frame/ExitDialogue.h"
#include "frame/VELMApplication.h"
#include "frame/VELMGameplaySettings.h"

namespace busline {

void ExitButtonGameplayHandler::Start() {
    world().engine().clock().setTimeScale(ExitDialogue::kTimeScale);
    AdInitializer::ShowGameplayExitDialogueAdd();
    // Overwrites any name the scene data gave this field.
    GameplayExitSceneName = VELMGameplaySettings::getMAIN_MENU_NAME();
}

void ExitButtonGameplayHandler::ExitGameplayNoPressed() {
    // The clock belongs to the engine, not to the dialog, so the slowdown would outlast the dialog
    // without this.
    world().engine().clock().setTimeScale(1.0f);
    world().Destroy(gameObject());
}

void ExitButtonGameplayHandler::ExitGameplayYesPressed() {
    world().engine().clock().setTimeScale(1.0f);
    VELMApplication::LoadLevel(GameplayExitSceneName);
    AdInitializer::ShowBackToMainMenuScreenAdd();
}

void ExitButtonGameplayHandler::Describe(TypeBuilder<ExitButtonGameplayHandler>& t) {
    t.Field("GameplayExitSceneName", &ExitButtonGameplayHandler::GameplayExitSceneName)
        .Op("ExitGameplayNoPressed", &ExitButtonGameplayHandler::ExitGameplayNoPressed)
        .Op("ExitGameplayYesPressed", &ExitButtonGameplayHandler::ExitGameplayYesPressed);
}

}  // namespace busline
