/*
 * Two flags choose the direction, and each update moves the group's alpha by one step. FadeIn and
 * FadeOut only set the flags, so the visible change comes in later updates.
 */
#include "frame/HDK_UIFade.h"

#include "core/Engine.h"
#include "ui/CanvasGroup.h"

namespace busline {

void HDK_UIFade::Start() {
    Canvas_Group = gameObject().GetComponent<CanvasGroup>();
    if (!Canvas_Group) {
        world().engine().log().Error("HDK_UIFade on \"" + gameObject().name() + "\" has no CanvasGroup on its object to fade");
    }
}

void HDK_UIFade::Update() {
    if (!Canvas_Group) return;
    // At the default speed of 1.5, a full fade takes about 0.67 seconds.
    const float step = world().engine().clock().deltaTime() * FadeSpeed;
    // TextIn is tested first, so it wins if both flags are set.
    if (TextIn) {
        Canvas_Group->setAlpha(Canvas_Group->alpha() + step);
    } else if (TextOut) {
        Canvas_Group->setAlpha(Canvas_Group->alpha() - step);
    }
}

void HDK_UIFade::FadeIn() {
    TextIn = true;
    TextOut = false;
}

void HDK_UIFade::FadeOut() {
    TextIn = false;
    TextOut = true;
}

void HDK_UIFade::Describe(TypeBuilder<HDK_UIFade>& t) {
    t.Field("TextIn", &HDK_UIFade::TextIn)
        .Field("TextOut", &HDK_UIFade::TextOut)
        .Field("FadeSpeed", &HDK_UIFade::FadeSpeed)
        .Op("FadeIn", &HDK_UIFade::FadeIn)
        .Op("FadeOut", &HDK_UIFade::FadeOut);
}

}  // namespace busline
