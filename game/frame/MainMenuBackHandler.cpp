/*
 * The back key toggles the exit dialog, while the button operation only opens it. Both pass the
 * same template and the same ExitDialogueInstance, so key and button work on one dialog rather
 * than two.
 */
#include "frame/MainMenuBackHandler.h"

#include "core/Engine.h"
#include "frame/BackKey.h"
#include "frame/ExitDialogue.h"

namespace busline {

void MainMenuBackHandler::Update() {
    // Opening is GameExitButtonPressed, as from the exit button.
    if (BackKey::WentDown(world().engine())) ExitDialogue::Toggle(world().engine(), ExitDialogue, ExitDialogueInstance);
}

void MainMenuBackHandler::GameExitButtonPressed() { ExitDialogue::Open(world().engine(), ExitDialogue, ExitDialogueInstance); }

void MainMenuBackHandler::Describe(TypeBuilder<MainMenuBackHandler>& t) {
    t.Field("ExitDialogue", &MainMenuBackHandler::ExitDialogue).Op("GameExitButtonPressed", &MainMenuBackHandler::GameExitButtonPressed);
}

}  // namespace busline
