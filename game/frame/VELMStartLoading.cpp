/*
 * Schedules one scene load when the component starts, 1.0 + 0.2 = 1.2 seconds later by default.
 * The text given to Invoke must match the operation name registered in Describe.
 */
#include "frame/VELMStartLoading.h"

#include "core/Engine.h"

namespace busline {

void VELMStartLoading::Start() { Invoke("StartLoading", AnimationTime + kHoldAfterAnimation); }

void VELMStartLoading::StartLoading() { world().engine().scenes().LoadScene(SceneToLoad); }

void VELMStartLoading::Describe(TypeBuilder<VELMStartLoading>& t) {
    t.Field("SceneToLoad", &VELMStartLoading::SceneToLoad)
        .Field("AnimationTime", &VELMStartLoading::AnimationTime)
        .Op("StartLoading", &VELMStartLoading::StartLoading);
}

}  // namespace busline
