/*
 * Watches a shared flag on each Update and makes the dialog once nothing else is open.
 */
#include "ads/PrivacyPolicyCheck.h"

#include "ads/AdSharedValues.h"
#include "ads/NoticeDialogue.h"
#include "core/Engine.h"

namespace busline {

void PrivacyPolicyCheck::Update() {
    Engine& engine = world().engine();
    bool& flag = AdSharedValues::Of(engine).WillShowPrivacyDialogue;
    if (!flag || DialogOpen(engine)) return;
    // `flag` is a reference, so this clears the shared value and later updates make no second
    // dialog.
    flag = false;
    PrivacyDialogueInstance = engine.scenes().Instantiate(PrivacyDialogue);
}

void PrivacyPolicyCheck::Describe(TypeBuilder<PrivacyPolicyCheck>& t) { t.Field("PrivacyDialogue", &PrivacyPolicyCheck::PrivacyDialogue); }

}  // namespace busline
