#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/TypeRegistry.h"

namespace busline {

class AssetDatabase;

// A tree of groups whose volumes are in decibels: 0 dB plays at full level,
// kSilentDb and below is silence, a group's level adds to its parents'.
// A group's volume can be exposed as a named parameter ("MusicVolume") that
// the options screen sets by name; the value is taken as dB unchanged, so a
// volume slider runs from kSilentDb to 0.
//
// The built-in mixer has "Master" with "Music" and "Effects" below it,
// exposing "MasterVolume", "MusicVolume" and "EffectsVolume". A mixer asset
// (assets/audio/mixers/<name>.json) lists its own groups:
//   {"groups": [{"name": "Master", "volumeParameter": "MasterVolume"},
//               {"name": "Music", "parent": "Master", "volumeParameter": "MusicVolume", "volume": -3}]}
class AudioMixer {
public:
    struct Group {
        std::string name;
        std::string parent;           // empty for the root
        std::string volumeParameter;  // exposed parameter holding its volume; empty when not exposed
        float volume = 0.0f;          // dB until the parameter is set

        static void Describe(RecordBuilder<Group>& r);
    };

    // Quieter than this is silence.
    static constexpr float kSilentDb = -80.0f;
    // Louder than this a group is refused in a mixer asset.
    static constexpr float kMaxDb = 20.0f;

    AudioMixer();
    // Throws std::invalid_argument naming the first bad group (see Validate).
    AudioMixer(std::string name, std::vector<Group> groups);

    // Reads and checks assets/audio/mixers/<name>.json; throws LoadError
    // naming the file and the JSON path of the fault.
    static std::shared_ptr<const AudioMixer> LoadAsset(AssetDatabase& assets, const std::string& name);
    static std::string AssetPath(const std::string& name) { return "audio/mixers/" + name + ".json"; }
    // What is wrong with a group list, as "groups/<index>/<field>: why";
    // empty when it forms one tree with unique names and parameters.
    static std::string Validate(const std::vector<Group>& groups);

    // "builtin" for the built-in mixer, else the asset's name.
    const std::string& name() const { return name_; }

    // False when no parameter of that name is exposed.
    bool SetFloat(const std::string& parameter, float value);
    std::optional<float> GetFloat(const std::string& parameter) const;
    bool GetFloat(const std::string& parameter, float& value) const;
    // Back to the mixer's own value; false when not exposed.
    bool ClearFloat(const std::string& parameter);
    void ExposeParameter(const std::string& parameter, float defaultValue);
    // Takes over the values set on `other` for parameters both expose.
    void CopySetValuesFrom(const AudioMixer& other);

    const std::vector<Group>& groups() const { return groups_; }
    const Group* FindGroup(const std::string& name) const;
    // The group's volume plus those of its parents, in dB. An unknown group
    // plays straight into the root group.
    float GroupVolumeDb(const std::string& group) const;

private:
    struct Parameter {
        float defaultValue = 0.0f;
        std::optional<float> value;
    };

    const Group* Root() const;

    std::string name_ = "builtin";
    std::vector<Group> groups_;
    std::map<std::string, Parameter> parameters_;
};

}  // namespace busline
