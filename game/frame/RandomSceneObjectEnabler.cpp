/*
 * Shows one scene object at a time: Start hides them all and shows a first pick, then each timed
 * ChangeSceneObject starts a fade-out and schedules FadeSceneObjectIn, which swaps the objects.
 * LastSceneObjectIndex links the steps, naming both what to hide and what the next draw starts
 * from.
 */
#include "frame/RandomSceneObjectEnabler.h"

#include "core/Engine.h"
#include "frame/HDK_UIFade.h"

namespace busline {

void RandomSceneObjectEnabler::Start() {
    const int count = static_cast<int>(Objects.size());
    Checked.Reset(count);
    for (int i = 0; i < count; ++i) SetShown(i, false);
    const bool single = DontAnimateIfSingleObject && count == 1;
    if (count > 0 && !single) InvokeRepeating("ChangeSceneObject", DelayPerSceneObject, DelayPerSceneObject);
    Fade = gameObject().GetComponent<HDK_UIFade>();
    LastSceneObjectIndex = -1;
    ShowNext();
}

// With the default 5 s delay, the first tick comes at 5 s and the swap at 6.5 s.
void RandomSceneObjectEnabler::ChangeSceneObject() {
    if (Fade) Fade->FadeOut();
    Invoke("FadeSceneObjectIn", kFadeOutTime);
}

void RandomSceneObjectEnabler::FadeSceneObjectIn() {
    if (Fade) Fade->FadeIn();
    // Must come before ShowNext, which overwrites the index; the old object would otherwise stay
    // active beside the new one.
    SetShown(LastSceneObjectIndex, false);
    ShowNext();
}

void RandomSceneObjectEnabler::ShowNext() {
    LastSceneObjectIndex = Checked.GetRandomIndex(world().engine().random(), LastSceneObjectIndex);
    if (LastSceneObjectIndex < 0) return;
    SetShown(LastSceneObjectIndex, true);
    Checked.Mark(LastSceneObjectIndex);
}

void RandomSceneObjectEnabler::SetShown(int index, bool shown) const {
    // Lets callers pass the -1 that stands for no pick.
    if (index < 0 || index >= static_cast<int>(Objects.size())) return;
    if (const Ref<GameObject>& o = Objects[static_cast<std::size_t>(index)]) o->SetActive(shown);
}

void RandomSceneObjectEnabler::Describe(TypeBuilder<RandomSceneObjectEnabler>& t) {
    t.Field("Objects", &RandomSceneObjectEnabler::Objects)
        .Field("DelayPerSceneObject", &RandomSceneObjectEnabler::DelayPerSceneObject)
        .Field("DontAnimateIfSingleObject", &RandomSceneObjectEnabler::DontAnimateIfSingleObject)
        .Op("ChangeSceneObject", &RandomSceneObjectEnabler::ChangeSceneObject)
        .Op("FadeSceneObjectIn", &RandomSceneObjectEnabler::FadeSceneObjectIn);
}

}  // namespace busline
