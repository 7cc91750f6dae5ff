/*
 * Blinks a panel with two methods that schedule each other by name: FadeInOut shows it and books
 * FadeOutIn, which hides it, counts the round and books the next while rounds remain.
 */
#include "frame/FadeInOutAdvanced.h"

#include "core/Engine.h"
#include "frame/HDK_UIFade.h"
#include "ui/CanvasGroup.h"

namespace busline {

void FadeInOutAdvanced::Start() {
    Invoke("FadeInOut", StartDelay);
    Canvas_Group = gameObject().GetComponent<CanvasGroup>();
    Fade = gameObject().GetComponent<HDK_UIFade>();
    if (!Fade) {
        world().engine().log().Error("FadeInOutAdvanced on \"" + gameObject().name() + "\" has no HDK_UIFade on its object to fade with");
    }
}

void FadeInOutAdvanced::FadeInOut() {
    if (Fade) Fade->FadeIn();
    Invoke("FadeOutIn", VisibleDuration);
}

void FadeInOutAdvanced::FadeOutIn() {
    if (Fade) Fade->FadeOut();
    ++currentCount;
    // The count has already gone up, so a Count of 3 gives three rounds, and 0 or 1 gives a single
    // one.
    if (currentCount < Count) {
        Invoke("FadeInOut", FadeDuration);
    } else if (SelfDestructAfter) {
        // The delay leaves the last fade-out time to play before the object goes.
        world().Destroy(gameObject(), FadeDuration);
    }
}

void FadeInOutAdvanced::Describe(TypeBuilder<FadeInOutAdvanced>& t) {
    t.Field("StartDelay", &FadeInOutAdvanced::StartDelay)
        .Field("VisibleDuration", &FadeInOutAdvanced::VisibleDuration)
        .Field("FadeDuration", &FadeInOutAdvanced::FadeDuration)
        .Field("SelfDestructAfter", &FadeInOutAdvanced::SelfDestructAfter)
        .Field("Count", &FadeInOutAdvanced::Count)
        .Op("FadeInOut", &FadeInOutAdvanced::FadeInOut)
        .Op("FadeOutIn", &FadeInOutAdvanced::FadeOutIn);
}

}  // namespace busline
