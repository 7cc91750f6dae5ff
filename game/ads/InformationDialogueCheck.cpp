/*
 * Polls a shared flag on each Update and turns it into one dialog made from the template.
 */
#include "ads/InformationDialogueCheck.h"

#include "ads/AdSharedValues.h"
#include "ads/NoticeDialogue.h"
#include "core/Engine.h"

namespace busline {

void InformationDialogueCheck::Update() {
    Engine& engine = world().engine();
    bool& flag = AdSharedValues::Of(engine).WillShowInformationDialogue;
    // While another dialog is open the flag stays raised, so the notice is delayed, not lost.
    if (!flag || DialogOpen(engine)) return;
    flag = false;
    InformationDialogueInstance = engine.scenes().Instantiate(InformationDialogue);
}

void InformationDialogueCheck::Describe(TypeBuilder<InformationDialogueCheck>& t) { t.Field("InformationDialogue", &InformationDialogueCheck::InformationDialogue); }

}  // namespace busline
