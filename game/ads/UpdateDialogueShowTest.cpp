/*
 * Checks a shared flag on each Update and makes the update dialog from its template.
 */
#include "ads/UpdateDialogueShowTest.h"

#include "ads/AdSharedValues.h"
#include "ads/NoticeDialogue.h"
#include "core/Engine.h"

namespace busline {

void UpdateDialogueShowTest::Update() {
    Engine& engine = world().engine();
    bool& flag = AdSharedValues::Of(engine).WillShowUpdateDialogueOnMainMenu;
    // An open dialog leaves the flag untouched, so the check simply repeats on the next update.
    if (!flag || DialogOpen(engine)) return;
    flag = false;
    UpdateDialogueInstance = engine.scenes().Instantiate(UpdateDialogue);
}

void UpdateDialogueShowTest::Describe(TypeBuilder<UpdateDialogueShowTest>& t) { t.Field("UpdateDialogue", &UpdateDialogueShowTest::UpdateDialogue); }

}  // namespace busline
