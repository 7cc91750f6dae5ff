/*
 * Adds up the groups that affect an object in one walk from the object to the root, starting from
 * a fully visible, interactable state.
 */
#include "ui/CanvasGroup.h"

#include "core/GameObject.h"

namespace busline {

GroupState CanvasGroup::EffectiveState(const GameObject& object) {
    GroupState state;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        bool stop = false;
        for (const CanvasGroup* group : t->gameObject().GetComponents<CanvasGroup>()) {
            if (!group->enabled()) continue;
            // Alphas multiply, so a 0.5 group inside a 0.5 group gives 0.25, while a single false
            // flag settles its result for good.
            state.alpha *= group->alpha();
            state.interactable = state.interactable && group->interactable;
            state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
            // Only noted here, so the other groups on this same object still count before the walk
            // ends.
            stop = stop || group->ignoreParentGroups;
        }
        if (stop) break;
    }
    return state;
}

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::alpha_)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups)
        .Op("SetAlpha", &CanvasGroup::setAlpha)
        .Op("SetInteractable", &CanvasGroup::SetInteractable)
        .Op("SetBlocksRaycasts", &CanvasGroup::SetBlocksRaycasts);
}

}  // namespace busline
