/*
 * Makes the canvas group opaque on enable, then lowers its alpha by the frame's share of the
 * duration on each update.
 */
#include "menus/BlackOutFade.h"

#include "core/Engine.h"
#include "core/GameObject.h"
#include "ui/CanvasGroup.h"

namespace busline {

void BlackOutFade::OnEnable() {
    if (auto* group = gameObject().GetComponent<CanvasGroup>()) group->setAlpha(1.0f);
}

void BlackOutFade::Update() {
    auto* group = gameObject().GetComponent<CanvasGroup>();
    // Zero or less leaves the group opaque and keeps the division below from dividing by zero.
    if (!group || Duration <= 0.0f) return;
    group->setAlpha(group->alpha() - world().engine().clock().deltaTime() / Duration);
}

}  // namespace busline
