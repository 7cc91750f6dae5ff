#pragma once
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "anim/AnimatorController.h"
#include "anim/AnimatorPlayback.h"
#include "anim/PoseBinding.h"
#include "core/AssetRef.h"
#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

// Runs an AnimatorController on its object: parameters by name, one base
// layer, poses written to the named descendants. Steps in LateUpdate with the
// game clock (so the time scale applies and everything set during Update and
// the scheduled operations counts the same frame). A disabled animator
// freezes where it is. Unknown parameter names log one warning and are
// otherwise ignored.
class Animator : public Component {
public:
    AssetRef<AnimatorController> runtimeAnimatorController;
    float speed = 1.0f;

    static void Describe(TypeBuilder<Animator>& t);

    // Swaps the controller at run time: the old pose returns to rest, the new
    // controller starts at its entry state with its parameter defaults.
    void SetController(AssetRef<AnimatorController> controller);
    const AnimatorController* controller() const { return runtimeAnimatorController.get(); }

    // SetBool/GetBool also work on triggers (set, clear, read).
    void SetFloat(std::string_view name, float value);
    void SetBool(std::string_view name, bool value);
    void SetInteger(std::string_view name, int value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    int GetInteger(std::string_view name) const;

    // Jumps to a state now, from the given normalised time.
    void Play(std::string_view state, float normalizedTime = 0.0f);
    // Empty without a controller.
    const std::string& currentStateName() const;
    bool IsInState(std::string_view state) const { return controller() && currentStateName() == state; }
    float normalizedTime() const;
    // The current state's authored length in seconds (0 without a controller);
    // game code schedules its follow-up steps with it.
    float GetCurrentStateLength() const;

    // Plays dt seconds of game time and writes the pose; LateUpdate calls it.
    void Step(float dt);
    // Resolves the pose targets again (after the object's children changed).
    void Rebind();

    void LateUpdate() override;

private:
    void PlayByName(std::string state) { Play(state); }
    void SetTriggerByName(std::string name) { SetTrigger(name); }
    void ResetTriggerByName(std::string name) { ResetTrigger(name); }

    AnimatorPlayback* Sync() const;
    ParameterValue* Slot(std::string_view name, ParameterType type, std::string_view call) const;
    void WarnOnce(const std::string& key, const std::string& message) const;
    std::string Who() const;
    void ApplyPose();
    void ReturnToRest();

    mutable std::optional<AnimatorPlayback> playback_;
    mutable std::set<std::string> warned_;
    PoseBinding pose_;
    std::shared_ptr<const AnimatorController> boundTo_;  // whose poses pose_ holds
};

}  // namespace busline
