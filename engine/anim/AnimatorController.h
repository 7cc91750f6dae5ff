#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "anim/AnimatorParameter.h"
#include "anim/AnimatorState.h"
#include "anim/AnimatorTransition.h"
#include "core/FieldCodec.h"

namespace busline {

class AssetDatabase;

// A state machine asset (assets/animators/<Name>.json): parameters with
// defaults, the states of one base layer, its entry state and transitions.
// Immutable once loaded; many animators share one.
class AnimatorController {
public:
    AnimatorController(std::string name, std::vector<AnimatorParameter> parameters, std::vector<AnimatorState> states,
                       std::vector<AnimatorTransition> transitions, int entryState);

    // Cached per database; throws LoadError naming the file and the JSON path.
    static std::shared_ptr<const AnimatorController> LoadAsset(AssetDatabase& assets, const std::string& name);
    static std::string AssetPath(const std::string& name) { return "animators/" + name + ".json"; }
    // Reads a controller document; `file` names it in errors.
    static AnimatorController Read(const Json& document, const std::string& file, const std::string& name);

    const std::string& name() const { return name_; }
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    int entryState() const { return entryState_; }

    // Index by name, or -1.
    int FindParameter(std::string_view name) const;
    int FindState(std::string_view name) const;

private:
    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    int entryState_ = 0;
};

}  // namespace busline
