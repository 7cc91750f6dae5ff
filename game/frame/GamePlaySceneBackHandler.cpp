/*
 * Makes two ad calls at start, then polls the back key on each update to toggle the exit dialog.
 */
#include "frame/GamePlaySceneBackHandler.h"

#include "ads/AdInitializer.h"
#include "core/Engine.h"
#include "frame/BackKey.h"
#include "frame/ExitDialogue.h"

namespace busline {

void GamePlaySceneBackHandler::Start() {
    AdInitializer::HideBannerView();
    AdInitializer::ShowGamePlayStartAdd();
}

void GamePlaySceneBackHandler::Update() {
    // Name lookup before :: skips the field ExitDialogue, so the helper is found there and the
    // field is the argument.
    if (BackKey::WentDown(world().engine())) ExitDialogue::Toggle(world().engine(), ExitDialogue, ExitDialogueInstance);
}

void GamePlaySceneBackHandler::Describe(TypeBuilder<GamePlaySceneBackHandler>& t) {
    t.Field("ExitDialogue", &GamePlaySceneBackHandler::ExitDialogue);
}

}  // namespace busline
