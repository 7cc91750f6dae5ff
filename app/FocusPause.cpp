/*
 * Presses the pause button on the player's behalf when the focus goes, unless the navigation
 * already has something on top or no gameplay screens exist.
 */
#include "FocusPause.h"

#include "core/Engine.h"
#include "gameplay/GameplayScreensHandler.h"
#include "ui/UiNavigation.h"

namespace busline {

void PauseOnFocusLoss(Engine& engine) {
    if (const auto* navigation = UiNavigation::Find(engine); navigation && navigation->top()) return;
    if (auto* screens = GameplayScreensHandler::Instance()) {
        engine.log().Info("busline: focus lost, pausing");
        screens->PauseButtonPressed();
    }
}

}  // namespace busline
