/*
 * Copies the shared notice texts into the dialog as it starts; its one button operation closes it
 * through CloseNotice, which also resets the time scale.
 */
#include "ads/InformationDialogueHandler.h"

#include "ads/AdInitializer.h"
#include "ads/AdSharedValues.h"
#include "ads/NoticeDialogue.h"
#include "core/Engine.h"

namespace busline {

void InformationDialogueHandler::Start() {
    const AdSharedValues& v = AdSharedValues::Of(world().engine());
    SetText(*this, "Card/Body", v.InformationDialogueText);
    // An empty heading leaves the title the template came with.
    if (!v.InformationDialogueHeading.empty()) SetText(*this, "Card/Title", v.InformationDialogueHeading);
}

void InformationDialogueHandler::DoneInformation() {
    CloseNotice(*this);
}

void InformationDialogueHandler::Describe(TypeBuilder<InformationDialogueHandler>& t) {
    t.Op("DoneInformation", &InformationDialogueHandler::DoneInformation);
}

}  // namespace busline
