/*
 * Checks each frame whether UiNavigation has anything on top and hides or shows the CanvasGroup
 * found in Start to match.
 */
#include "gameplay/HiddenUnderDialogs.h"

#include "core/Engine.h"
#include "core/GameObject.h"
#include "ui/CanvasGroup.h"
#include "ui/UiNavigation.h"

namespace busline {

void HiddenUnderDialogs::Start() {
    group_ = gameObject().GetComponent<CanvasGroup>();
    if (!group_) world().engine().log().Error("HiddenUnderDialogs on \"" + gameObject().name() + "\": no CanvasGroup beside it");
}

void HiddenUnderDialogs::Update() {
    const UiNavigation* navigation = UiNavigation::Find(world().engine());
    Hide(navigation && navigation->top());
}

void HiddenUnderDialogs::Hide(bool hide) {
    // Writes to the group only when the state flips. Without a group hidden_ stays false, since
    // nothing was hidden.
    if (hide == hidden_ || !group_) return;
    hidden_ = hide;
    group_->setAlpha(hide ? 0.0f : 1.0f);
    group_->blocksRaycasts = !hide;
    group_->interactable = !hide;
}

void HiddenUnderDialogs::Describe(TypeBuilder<HiddenUnderDialogs>&) {}

}  // namespace busline
