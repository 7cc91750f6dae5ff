/*
 * Fills the dialog's body from the shared values at start and offers two ways out, both ending in
 * CloseNotice.
 */
#include "ads/PrivacyPolicyHandler.h"

#include "ads/AdInitializer.h"
#include "ads/AdSharedValues.h"
#include "ads/NoticeDialogue.h"
#include "core/Engine.h"

namespace busline {

void PrivacyPolicyHandler::Start() {
    SetText(*this, "Card/Body", AdSharedValues::Of(world().engine()).PrivacyDialogueText);
}

void PrivacyPolicyHandler::Done() {
    CloseNotice(*this);
}

void PrivacyPolicyHandler::PrivacyButtonPress() {
    // The policy is asked for first, then the notice closes as it does for Done.
    AdInitializer::PrivacyPolicyButtonPress();
    CloseNotice(*this);
}

void PrivacyPolicyHandler::Describe(TypeBuilder<PrivacyPolicyHandler>& t) {
    t.Op("Done", &PrivacyPolicyHandler::Done)
        .Op("PrivacyButtonPress", &PrivacyPolicyHandler::PrivacyButtonPress);
}

}  // namespace busline
