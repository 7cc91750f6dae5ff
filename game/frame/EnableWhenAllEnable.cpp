/*
 * Tests one list of objects each frame and switches on a second list when the test passes.
 */
#include "frame/EnableWhenAllEnable.h"

#include <algorithm>

#include "core/GameObject.h"
#include "core/World.h"

namespace busline {

bool EnableWhenAllEnable::AllShown() const {
    return std::all_of(ToCheck.begin(), ToCheck.end(), [](const Ref<GameObject>& o) { return !o || o->activeInHierarchy(); });
}

void EnableWhenAllEnable::LateUpdate() {
    if (!AllShown()) return;
    for (const Ref<GameObject>& o : ToEnable) {
        if (o) o->SetActive(true);
    }
    // Without this the component stays, and switches the targets on again in every frame the test
    // passes.
    if (SelfDestructAfter) world().Destroy(gameObject());
}

void EnableWhenAllEnable::Describe(TypeBuilder<EnableWhenAllEnable>& t) {
    t.Field("ToCheck", &EnableWhenAllEnable::ToCheck)
        .Field("ToEnable", &EnableWhenAllEnable::ToEnable)
        .Field("SelfDestructAfter", &EnableWhenAllEnable::SelfDestructAfter);
}

}  // namespace busline
