#pragma once
#include <string>
#include <vector>

#include "anim/AnimatorController.h"
#include "anim/JsonObjectReader.h"

namespace busline {

// Reads the data-file form of an AnimatorController, checking every name it
// refers to. Document shape:
//   {"parameters": [{"name": "Speed", "type": "float", "default": 0}, {"name": "OpenDoor", "type": "trigger"}],
//    "entry": "Idle",
//    "states": [{"name": "Walk", "length": 1.0, "loop": true, "speed": 1, "speedParameter": "Speed", "pose": [...]}],
//    "transitions": [{"from": "Idle" | "Any", "to": "Walk", "exitTime": 0.9,
//                     "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.1}]}]}
// Condition modes: Greater/Less (float, int), Equals/NotEqual (int), True/False
// (bool, default True), Trigger (trigger, the default).
class AnimatorControllerReader {
public:
    explicit AnimatorControllerReader(LoadContext& ctx) : ctx_(ctx) {}
    AnimatorController Read(const Json& document, const std::string& name);

private:
    AnimatorParameter ReadParameter(const Json& j);
    AnimatorState ReadState(const Json& j);
    AnimatorTransition ReadTransition(const Json& j);
    AnimatorCondition ReadCondition(const Json& j);
    int StateIndex(const JsonObjectReader& owner, const std::string& key) const;
    int ParameterIndex(const JsonObjectReader& owner, const std::string& key) const;

    LoadContext& ctx_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
};

}  // namespace busline
