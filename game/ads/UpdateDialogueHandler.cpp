/*
 * Puts the shared update text into the dialog at start; each button operation ends in CloseNotice,
 * so time returns to normal whichever is pressed.
 */
#include "ads/UpdateDialogueHandler.h"

#include "ads/AdInitializer.h"
#include "ads/AdSharedValues.h"
#include "ads/NoticeDialogue.h"
#include "core/Engine.h"

namespace busline {

void UpdateDialogueHandler::Start() {
    SetText(*this, "Card/Body", AdSharedValues::Of(world().engine()).UpdateDialogueText);
}

void UpdateDialogueHandler::Done() {
    CloseNotice(*this);
}

void UpdateDialogueHandler::NotNowButtonPressed() {
    CloseNotice(*this);
}

void UpdateDialogueHandler::UpdateButtonPress() {
    // The same call as the rating prompt's rate button, but here nothing is recorded about
    // ratings.
    AdInitializer::RateUsButtonPress();
    CloseNotice(*this);
}

void UpdateDialogueHandler::Describe(TypeBuilder<UpdateDialogueHandler>& t) {
    t.Op("Done", &UpdateDialogueHandler::Done)
        .Op("NotNowButtonPressed", &UpdateDialogueHandler::NotNowButtonPressed)
        .Op("UpdateButtonPress", &UpdateDialogueHandler::UpdateButtonPress);
}

}  // namespace busline
