#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace busline {

// The engine-wide mix: groups ("Master", with "Music" and "Effects" below it)
// whose volumes in dB are exposed parameters ("MasterVolume", "MusicVolume",
// "EffectsVolume"), set from the options screen by name.
class AudioMixer {
public:
    struct Group {
        std::string name;
        std::string parent;           // empty for Master
        std::string volumeParameter;  // exposed parameter holding its volume in dB
    };

    // Quieter than this is silence.
    static constexpr float kSilentDb = -80.0f;

    AudioMixer();

    // False when no parameter of that name is exposed.
    bool SetFloat(const std::string& parameter, float value);
    std::optional<float> GetFloat(const std::string& parameter) const;
    bool GetFloat(const std::string& parameter, float& value) const;
    // Back to the mixer's own value; false when not exposed.
    bool ClearFloat(const std::string& parameter);
    void ExposeParameter(const std::string& parameter, float defaultValue);

    const std::vector<Group>& groups() const { return groups_; }
    const Group* FindGroup(const std::string& name) const;
    // The group's volume plus those of its parents, in dB. An unknown group
    // plays straight into Master.
    float GroupVolumeDb(const std::string& group) const;

private:
    struct Parameter {
        float defaultValue = 0.0f;
        std::optional<float> value;
    };

    std::vector<Group> groups_;
    std::map<std::string, Parameter> parameters_;
};

}  // namespace busline
