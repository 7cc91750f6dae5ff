#pragma once
#include <memory>
#include <string>

#include "anim/PoseTrack.h"
#include "core/FieldCodec.h"

namespace busline {

class AssetDatabase;

// A legacy clip played by name through an Animation component
// (assets/animators/clips/<Name>.json: {"name": "DoorOpen", "length": 1,
// "loop": false, "pose": [...]}; the name defaults to the file's).
class AnimationClip {
public:
    std::string name;
    float length = 1.0f;
    bool loop = false;
    PoseTrack pose;

    static std::shared_ptr<const AnimationClip> LoadAsset(AssetDatabase& assets, const std::string& name);
    static std::string AssetPath(const std::string& name) { return "animators/clips/" + name + ".json"; }
    static AnimationClip Read(const Json& document, const std::string& file, const std::string& assetName);
};

}  // namespace busline
