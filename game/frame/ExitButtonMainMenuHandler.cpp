/*
 * Runs the main menu's exit dialog. Start slows the engine's clock and requests the dialog's ad;
 * No restores the clock and destroys the dialog, Yes restores it and quits.
 */
#include "frame/ExitButtonMainMenuHandler.h"

#include "ads/AdInitializer.h"
#include "core/Engine.h"
#include "frame/ExitDialogue.h"
#include "render/Application.h"

namespace busline {

void ExitButtonMainMenuHandler::Start() {
    world().engine().clock().setTimeScale(ExitDialogue::kTimeScale);
    AdInitializer::ShowMainMenuExitDialogueAdd();
    world().engine().log().Info("Exit Dialogue");
}

void ExitButtonMainMenuHandler::ExitGameplayNoPressed() {
    // Destroying the dialog does not reset the clock, so the menu would go on at a hundredth of
    // its speed.
    world().engine().clock().setTimeScale(1.0f);
    world().Destroy(gameObject());
}

void ExitButtonMainMenuHandler::ExitGameplayYesPressed() {
    world().engine().clock().setTimeScale(1.0f);
    world().engine().log().Info("Quting Application");
    Application::Quit();
}

void ExitButtonMainMenuHandler::Describe(TypeBuilder<ExitButtonMainMenuHandler>& t) {
    t.Op("ExitGameplayNoPressed", &ExitButtonMainMenuHandler::ExitGameplayNoPressed)
        .Op("ExitGameplayYesPressed", &ExitButtonMainMenuHandler::ExitGameplayYesPressed);
}

}  // namespace busline
