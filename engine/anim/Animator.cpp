/*
 * Drives a shared controller asset through a playback object that holds this animator's own
 * parameter values and current state. Sync creates or replaces that object when the asset differs;
 * parameter calls, state queries and Step go through it first, so a controller assigned straight
 * to the field takes effect at the next call. Step advances the playback, then writes the current
 * state's pose to transforms that stay bound until the controller changes or Rebind is called.
 */
#include "anim/Animator.h"

#include "core/Engine.h"

namespace busline {

void Animator::Describe(TypeBuilder<Animator>& t) {
    t.Field("runtimeAnimatorController", &Animator::runtimeAnimatorController)
        .Field("speed", &Animator::speed)
        .Op("Play", &Animator::PlayByName)
        .Op("SetTrigger", &Animator::SetTriggerByName)
        .Op("ResetTrigger", &Animator::ResetTriggerByName);
}

void Animator::SetController(AssetRef<AnimatorController> controller) {
    // Rest comes first: with a null controller Step returns before ApplyPose, so nothing later
    // would undo the old pose.
    ReturnToRest();
    runtimeAnimatorController = std::move(controller);
    Sync();
}

AnimatorPlayback* Animator::Sync() const {
    const auto& asset = runtimeAnimatorController.asset;
    if (!asset) {
        playback_.reset();
        return nullptr;
    }
    // Compares asset pointers: a different controller gets a fresh playback and may log its
    // warnings again, while the same asset keeps its state and parameter values.
    if (!playback_ || playback_->shared() != asset) {
        playback_.emplace(asset);
        warned_.clear();
    }
    return &*playback_;
}

std::string Animator::Who() const { return "Animator of \"" + gameObject().name() + "\""; }

// Callers prefix the key with the kind of problem, so a parameter and a state of the same name do
// not silence each other. The key is recorded even when there is no current engine to log to.
void Animator::WarnOnce(const std::string& key, const std::string& message) const {
    if (!warned_.insert(key).second) return;
    if (Engine::HasCurrent()) Engine::Current().log().Warning(message);
}

// The returned pointer leads into the playback's own values, so use it at once; a later Sync may
// replace the playback. On null the setters do nothing and the getters return zero or false.
ParameterValue* Animator::Slot(std::string_view name, ParameterType type, std::string_view call) const {
    AnimatorPlayback* p = Sync();
    if (!p) {
        WarnOnce("no-controller", Who() + " has no controller: " + std::string(call) + "(\"" + std::string(name) +
                                      "\") ignored");
        return nullptr;
    }
    const int index = p->controller().FindParameter(name);
    if (index < 0) {
        WarnOnce("param:" + std::string(name), Who() + ": parameter \"" + std::string(name) + "\" does not exist in \"" +
                                                   p->controller().name() + "\"");
        return nullptr;
    }
    const ParameterType actual = p->controller().parameters()[static_cast<std::size_t>(index)].type;
    // A trigger is a bool the transitions clear, and some code drives it as one.
    const bool boolOnTrigger = type == ParameterType::Bool && actual == ParameterType::Trigger;
    // The exception goes one way: SetBool on a trigger writes the same flag as SetTrigger, but
    // SetTrigger on a bool is refused with a warning.
    if (actual != type && !boolOnTrigger) {
        WarnOnce("type:" + std::string(name), Who() + ": parameter \"" + std::string(name) + "\" is a " +
                                                  std::string(ParameterTypeName(actual)) + ", not a " +
                                                  std::string(ParameterTypeName(type)));
        return nullptr;
    }
    return &p->value(index);
}

void Animator::SetFloat(std::string_view name, float value) {
    if (auto* v = Slot(name, ParameterType::Float, "SetFloat")) v->f = value;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (auto* v = Slot(name, ParameterType::Bool, "SetBool")) v->b = value;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (auto* v = Slot(name, ParameterType::Int, "SetInteger")) v->i = value;
}
void Animator::SetTrigger(std::string_view name) {
    if (auto* v = Slot(name, ParameterType::Trigger, "SetTrigger")) v->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (auto* v = Slot(name, ParameterType::Trigger, "ResetTrigger")) v->b = false;
}
float Animator::GetFloat(std::string_view name) const {
    const auto* v = Slot(name, ParameterType::Float, "GetFloat");
    return v ? v->f : 0.0f;
}
bool Animator::GetBool(std::string_view name) const {
    const auto* v = Slot(name, ParameterType::Bool, "GetBool");
    return v && v->b;
}
int Animator::GetInteger(std::string_view name) const {
    const auto* v = Slot(name, ParameterType::Int, "GetInteger");
    return v ? v->i : 0;
}

void Animator::Play(std::string_view state, float normalizedTime) {
    AnimatorPlayback* p = Sync();
    if (!p) {
        WarnOnce("no-controller", Who() + " has no controller: Play(\"" + std::string(state) + "\") ignored");
        return;
    }
    const int index = p->controller().FindState(state);
    if (index < 0) {
        WarnOnce("state:" + std::string(state), Who() + ": state \"" + std::string(state) + "\" does not exist in \"" +
                                                    p->controller().name() + "\"");
        return;
    }
    p->Play(index, normalizedTime);
}

const std::string& Animator::currentStateName() const {
    // The result is a reference, so the case without a controller needs a string that outlives the
    // call.
    static const std::string kNone;
    const AnimatorPlayback* p = Sync();
    return p ? p->current().name : kNone;
}

float Animator::normalizedTime() const {
    const AnimatorPlayback* p = Sync();
    return p ? p->normalizedTime() : 0.0f;
}

float Animator::GetCurrentStateLength() const {
    const AnimatorPlayback* p = Sync();
    return p ? p->current().length : 0.0f;
}

void Animator::Step(float dt) {
    AnimatorPlayback* p = Sync();
    if (!p) return;
    p->Advance(dt * speed);
    ApplyPose();
}

// Needs playback_ to be set, which Step ensures through Sync. The boundTo_ check notices a
// controller that was assigned without SetController and undoes the old pose before binding the
// new one.
void Animator::ApplyPose() {
    const AnimatorController& c = playback_->controller();
    if (boundTo_ != playback_->shared()) ReturnToRest();
    if (!pose_.bound()) {
        boundTo_ = playback_->shared();
        std::vector<const PoseTrack*> tracks;
        // Binds the poses of every state, not just the current one, so a state change needs no new
        // binding.
        for (const auto& s : c.states()) tracks.push_back(&s.pose);
        pose_.Bind(transform(), tracks, [this, &c](const std::string& path) {
            WarnOnce("path:" + path, Who() + ": no transform \"" + path + "\" below it for the poses of \"" + c.name() + "\"");
        });
    }
    pose_.Apply(playback_->current().pose, playback_->poseTime(), true);
}

// Restores before clearing, and leaves the binding empty so that the next ApplyPose binds again.
void Animator::ReturnToRest() {
    pose_.RestoreRest();
    pose_.Clear();
    boundTo_ = nullptr;
}

void Animator::Rebind() { ReturnToRest(); }

void Animator::LateUpdate() { Step(world().engine().clock().deltaTime()); }

}  // namespace busline
