/*
 * Each update lists the tagged children afresh, in child order, and shows the one whose position
 * equals the chosen index. Finalize uses the same list and index to decide which objects to
 * destroy.
 */
#include "frame/LoadingAnimationSelector.h"

#include "core/Engine.h"

namespace busline {

std::vector<GameObject*> LoadingAnimationSelector::Icons() const {
    std::vector<GameObject*> icons;
    for (Transform* child : transform().children()) {
        GameObject& object = child->gameObject();
        // Objects destroyed or about to be are left out, so they do not take up an index.
        if (object.alive() && !object.destroyPending() && object.CompareTag(kIconTag)) icons.push_back(&object);
    }
    return icons;
}

void LoadingAnimationSelector::Update() {
    const std::vector<GameObject*> icons = Icons();
    names.clear();
    for (std::size_t i = 0; i < icons.size(); ++i) {
        names.push_back(icons[i]->name());
        icons[i]->SetActive(static_cast<int>(i) == LoadedAnimationIndex);
    }
    const bool unfinalized = icons.size() > 1;
    if (unfinalized && !reportedUnfinalized_) world().engine().log().Error(kNotFinalizedError);
    // Falls back to false once at most one icon is left, so a later surplus is reported again.
    reportedUnfinalized_ = unfinalized;
}

int LoadingAnimationSelector::GetLength() const { return static_cast<int>(Icons().size()); }

void LoadingAnimationSelector::Finalize() {
    // A separate list of pointers, so removing children does not disturb the loop.
    const std::vector<GameObject*> icons = Icons();
    for (std::size_t i = 0; i < icons.size(); ++i) {
        if (static_cast<int>(i) != LoadedAnimationIndex) world().DestroyImmediate(*icons[i]);
    }
}

void LoadingAnimationSelector::Describe(TypeBuilder<LoadingAnimationSelector>& t) {
    t.Field("names", &LoadingAnimationSelector::names)
        .Field("LoadedAnimationIndex", &LoadingAnimationSelector::LoadedAnimationIndex)
        .Op("Finalize", &LoadingAnimationSelector::Finalize);
}

}  // namespace busline
