#include "audio/AudioMixer.h"

namespace busline {

AudioMixer::AudioMixer()
    : groups_{{"Master", "", "MasterVolume"}, {"Music", "Master", "MusicVolume"}, {"Effects", "Master", "EffectsVolume"}} {
    for (const auto& g : groups_) ExposeParameter(g.volumeParameter, 0.0f);
}

bool AudioMixer::SetFloat(const std::string& parameter, float value) {
    auto it = parameters_.find(parameter);
    if (it == parameters_.end()) return false;
    it->second.value = value;
    return true;
}

std::optional<float> AudioMixer::GetFloat(const std::string& parameter) const {
    auto it = parameters_.find(parameter);
    if (it == parameters_.end()) return std::nullopt;
    return it->second.value.value_or(it->second.defaultValue);
}

bool AudioMixer::GetFloat(const std::string& parameter, float& value) const {
    const auto found = GetFloat(parameter);
    if (found) value = *found;
    return found.has_value();
}

bool AudioMixer::ClearFloat(const std::string& parameter) {
    auto it = parameters_.find(parameter);
    if (it == parameters_.end()) return false;
    it->second.value.reset();
    return true;
}

void AudioMixer::ExposeParameter(const std::string& parameter, float defaultValue) { parameters_[parameter].defaultValue = defaultValue; }

const AudioMixer::Group* AudioMixer::FindGroup(const std::string& name) const {
    for (const auto& g : groups_) {
        if (g.name == name) return &g;
    }
    return nullptr;
}

float AudioMixer::GroupVolumeDb(const std::string& group) const {
    const Group* g = FindGroup(group);
    if (!g) g = FindGroup("Master");
    float db = 0.0f;
    // Groups form a short fixed tree; the bound guards a cycle.
    for (std::size_t depth = 0; g && depth < groups_.size(); ++depth) {
        db += GetFloat(g->volumeParameter).value_or(0.0f);
        g = g->parent.empty() ? nullptr : FindGroup(g->parent);
    }
    return db;
}

}  // namespace busline
