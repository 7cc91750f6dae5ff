/*
 * Holds a loaded state machine and answers name lookups with list indices. Loading goes from the
 * cached LoadAsset to Read, which gives each document its own AnimatorControllerReader, and the
 * constructor takes over the finished lists. States, transitions and conditions refer to other
 * entries by those indices, so the lists must keep their order.
 */
#include "anim/AnimatorController.h"

#include "anim/AnimatorControllerReader.h"
#include "core/LoadContext.h"
#include "core/AssetDatabase.h"

namespace busline {

// Nothing is checked here: the entry state and the indices inside states and transitions must
// already fit the lists, which the reader ensures.
AnimatorController::AnimatorController(std::string name, std::vector<AnimatorParameter> parameters,
                                       std::vector<AnimatorState> states, std::vector<AnimatorTransition> transitions,
                                       int entryState)
    : name_(std::move(name)),
      parameters_(std::move(parameters)),
      states_(std::move(states)),
      transitions_(std::move(transitions)),
      entryState_(entryState) {}

std::shared_ptr<const AnimatorController> AnimatorController::LoadAsset(AssetDatabase& assets, const std::string& name) {
    return assets.Cached<AnimatorController>(name, [&assets, &name]() -> std::shared_ptr<const AnimatorController> {
        const std::string relative = AssetPath(name);
        const std::string file = assets.Resolve(relative).string();
        if (!assets.Exists(relative)) throw LoadError(file + ": no animator controller named \"" + name + "\"");
        return std::make_shared<const AnimatorController>(Read(assets.Document(relative), file, name));
    });
}

AnimatorController AnimatorController::Read(const Json& document, const std::string& file, const std::string& name) {
    DataFileContext ctx(file, nullptr);
    return AnimatorControllerReader(ctx).Read(document, name);
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// A linear search that returns the first match. "Any" gives -1, because the reader refuses it as a
// state name.
int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace busline
