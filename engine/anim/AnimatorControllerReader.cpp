/*
 * Turns a controller's JSON document into a checked AnimatorController, replacing names with list
 * indices as it goes. Read fills parameters_ and states_ one entry at a time, and later steps look
 * names up in them: states may refer to parameters, transitions to states, and conditions to
 * parameters. An error stops the load. Since the lists are moved out at the end, a reader serves
 * one document.
 */
#include "anim/AnimatorControllerReader.h"

#include <cmath>
#include <optional>

namespace busline {
namespace {

constexpr const char* kAny = "Any";

std::optional<ParameterType> ParseParameterType(const std::string& s) {
    if (s == "float") return ParameterType::Float;
    if (s == "int") return ParameterType::Int;
    if (s == "bool") return ParameterType::Bool;
    if (s == "trigger") return ParameterType::Trigger;
    return std::nullopt;
}

std::optional<ConditionMode> ParseMode(const std::string& s) {
    if (s == "Greater") return ConditionMode::Greater;
    if (s == "Less") return ConditionMode::Less;
    if (s == "Equals") return ConditionMode::Equals;
    if (s == "NotEqual") return ConditionMode::NotEqual;
    if (s == "True") return ConditionMode::True;
    if (s == "False") return ConditionMode::False;
    if (s == "Trigger") return ConditionMode::Trigger;
    return std::nullopt;
}

// Keeps each mode to the parameter member that AnimatorCondition::Holds reads for it. Equals and
// NotEqual compare the int member, so float parameters cannot use them. True and Trigger test the
// same flag but are kept apart by type.
bool ModeFits(ConditionMode mode, ParameterType type) {
    switch (mode) {
        case ConditionMode::Greater:
        case ConditionMode::Less: return type == ParameterType::Float || type == ParameterType::Int;
        case ConditionMode::Equals:
        case ConditionMode::NotEqual: return type == ParameterType::Int;
        case ConditionMode::True:
        case ConditionMode::False: return type == ParameterType::Bool;
        case ConditionMode::Trigger: return type == ParameterType::Trigger;
    }
    return false;
}

bool NeedsThreshold(ConditionMode mode) {
    return mode == ConditionMode::Greater || mode == ConditionMode::Less || mode == ConditionMode::Equals ||
           mode == ConditionMode::NotEqual;
}

}  // namespace

AnimatorController AnimatorControllerReader::Read(const Json& document, const std::string& name) {
    JsonObjectReader root(document, ctx_, "an animator controller", {"parameters", "entry", "states", "transitions"});
    // The order of the keys in the file does not matter, but this order does: a state with a speed
    // parameter would fail if states were read before parameters.
    root.ForEach("parameters", false, [&](const Json& j, std::size_t) { parameters_.push_back(ReadParameter(j)); });
    root.ForEach("states", true, [&](const Json& j, std::size_t) { states_.push_back(ReadState(j)); });
    if (states_.empty()) root.FailAt("states", "an animator controller needs at least one state");
    std::vector<AnimatorTransition> transitions;
    root.ForEach("transitions", false, [&](const Json& j, std::size_t) { transitions.push_back(ReadTransition(j)); });
    // Looked up before the return statement moves states_ away.
    const int entry = StateIndex(root, "entry");
    return AnimatorController(name, std::move(parameters_), std::move(states_), std::move(transitions), entry);
}

AnimatorParameter AnimatorControllerReader::ReadParameter(const Json& j) {
    JsonObjectReader r(j, ctx_, "a parameter", {"name", "type", "default"});
    AnimatorParameter p;
    p.name = r.Required<std::string>("name");
    if (p.name.empty()) r.FailAt("name", "a parameter needs a non-empty name");
    // An entry is added after this method returns, so the loop sees only earlier ones. Duplicates
    // are refused because lookups stop at the first match and would never reach the second.
    for (const auto& other : parameters_) {
        if (other.name == p.name) r.FailAt("name", "parameter \"" + p.name + "\" is declared twice");
    }
    const auto typeName = r.Required<std::string>("type");
    const auto type = ParseParameterType(typeName);
    if (!type) r.FailAt("type", "unknown parameter type \"" + typeName + "\" (float, int, bool or trigger)");
    p.type = *type;
    switch (p.type) {
        case ParameterType::Float: p.defaultValue.f = r.Optional<float>("default", 0.0f); break;
        case ParameterType::Int: p.defaultValue.i = r.Optional<int>("default", 0); break;
        case ParameterType::Bool: p.defaultValue.b = r.Optional<bool>("default", false); break;
        case ParameterType::Trigger:
            // An explicit default is an error here even when it is false.
            if (r.Has("default")) r.FailAt("default", "a trigger has no default");
            break;
    }
    return p;
}

AnimatorState AnimatorControllerReader::ReadState(const Json& j) {
    JsonObjectReader r(j, ctx_, "a state", {"name", "length", "loop", "speed", "speedParameter", "pose"});
    AnimatorState s;
    s.name = r.Required<std::string>("name");
    // "Any" is reserved because transitions use it in "from" to mean every state; a state with
    // that name could not be picked as a source.
    if (s.name.empty() || s.name == kAny) r.FailAt("name", "a state needs a name other than \"\" and \"Any\"");
    for (const auto& other : states_) {
        if (other.name == s.name) r.FailAt("name", "state \"" + s.name + "\" is declared twice");
    }
    s.length = r.Required<float>("length");
    // NaN compares false with every number, so the finite test has to catch it.
    if (!std::isfinite(s.length) || s.length <= 0.0f) r.FailAt("length", "a state's length must be above 0 seconds");
    s.loop = r.Optional<bool>("loop", false);
    s.speed = r.Optional<float>("speed", 1.0f);
    // Zero and negative speeds are accepted; only infinities and NaN are refused.
    if (!std::isfinite(s.speed)) r.FailAt("speed", "a state's speed must be a finite number");
    if (r.Has("speedParameter")) {
        s.speedParameter = ParameterIndex(r, "speedParameter");
        if (parameters_[static_cast<std::size_t>(s.speedParameter)].type != ParameterType::Float) {
            r.FailAt("speedParameter", "a speed parameter must be a float parameter");
        }
    }
    if (r.Has("pose")) {
        PathScope scope(ctx_, "pose");
        s.pose = PoseTrack::Read(j["pose"], ctx_);
    }
    return s;
}

AnimatorTransition AnimatorControllerReader::ReadTransition(const Json& j) {
    JsonObjectReader r(j, ctx_, "a transition", {"from", "to", "conditions", "exitTime", "canTransitionToSelf"});
    AnimatorTransition t;
    // Tests for "Any" before the state lookup, which would reject it. "to" has no such case, so
    // "Any" is refused there as an unknown state.
    t.from = r.Required<std::string>("from") == kAny ? kAnyState : StateIndex(r, "from");
    t.to = StateIndex(r, "to");
    r.ForEach("conditions", false, [&](const Json& c, std::size_t) { t.conditions.push_back(ReadCondition(c)); });
    if (r.Has("exitTime")) {
        t.exitTime = r.Required<float>("exitTime");
        // No upper limit applies, so 2.5 is as valid as 0.9.
        if (!std::isfinite(*t.exitTime) || *t.exitTime < 0.0f) r.FailAt("exitTime", "an exit time must be 0 or more");
    }
    if (t.conditions.empty() && !t.exitTime) {
        // Reported on the transition as a whole, since no single key is wrong.
        ctx_.Fail("a transition needs conditions or an exit time, or it would fire every frame");
    }
    t.canTransitionToSelf = r.Optional<bool>("canTransitionToSelf", false);
    // Tests for the key rather than its value, so even an explicit false is an error on a
    // transition from a named state.
    if (r.Has("canTransitionToSelf") && t.from != kAnyState) {
        r.FailAt("canTransitionToSelf", "only transitions from \"Any\" can restart their target");
    }
    return t;
}

AnimatorCondition AnimatorControllerReader::ReadCondition(const Json& j) {
    JsonObjectReader r(j, ctx_, "a condition", {"parameter", "mode", "threshold"});
    AnimatorCondition c;
    c.parameter = ParameterIndex(r, "parameter");
    const AnimatorParameter& p = parameters_[static_cast<std::size_t>(c.parameter)];
    // Bool and trigger conditions may leave out the mode: one on a bool parameter is then read as
    // True, one on a trigger as Trigger.
    const char* fallback = p.type == ParameterType::Bool ? "True" : p.type == ParameterType::Trigger ? "Trigger" : "";
    const auto modeName = r.Has("mode") || !*fallback ? r.Required<std::string>("mode") : std::string(fallback);
    const auto mode = ParseMode(modeName);
    if (!mode) r.FailAt("mode", "unknown condition mode \"" + modeName + "\"");
    if (!ModeFits(*mode, p.type)) {
        r.FailAt("mode", "mode \"" + modeName + "\" does not apply to " + std::string(ParameterTypeName(p.type)) +
                             " parameter \"" + p.name + "\"");
    }
    c.mode = *mode;
    if (NeedsThreshold(c.mode)) {
        // An int threshold is read as an int but stored as a float. Holds casts it back for Equals
        // and NotEqual, so 3 becomes 3.0 and then 3 again.
        if (p.type == ParameterType::Int) {
            c.threshold = static_cast<float>(r.Required<int>("threshold"));
        } else {
            c.threshold = r.Required<float>("threshold");
        }
    } else if (r.Has("threshold")) {
        r.FailAt("threshold", "mode \"" + modeName + "\" takes no threshold");
    }
    return c;
}

// FailAt does not return, so an index handed out here is valid for states_.
int AnimatorControllerReader::StateIndex(const JsonObjectReader& owner, const std::string& key) const {
    const auto name = owner.Required<std::string>(key);
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) return static_cast<int>(i);
    }
    owner.FailAt(key, "no state named \"" + name + "\"");
}

// Gives the same guarantee for parameters_; callers index the list without a further check.
int AnimatorControllerReader::ParameterIndex(const JsonObjectReader& owner, const std::string& key) const {
    const auto name = owner.Required<std::string>(key);
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].name == name) return static_cast<int>(i);
    }
    owner.FailAt(key, "no parameter named \"" + name + "\"");
}

}  // namespace busline
