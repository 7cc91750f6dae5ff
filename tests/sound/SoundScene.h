#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "audio/AudioClip.h"
#include "audio/AudioListener.h"
#include "audio/AudioSource.h"
#include "audio/AudioSystem.h"
#include "audio/AudioTypes.h"
#include "core/Engine.h"
#include "sound/SoundMixer.h"

namespace busline::test {

// An engine with the audio state, a listener at the origin facing +Z and a
// mixer to hear it with.
struct SoundScene {
    explicit SoundScene(const std::filesystem::path& assets = std::filesystem::temp_directory_path())
        : engine(EngineConfig{.assetsDir = assets, .echoLog = false}) {}

    Engine engine;
    AudioSystem& audio = InstallAudioSystem(engine);
    SoundMixer mixer;
    AudioListener& listener = engine.world().Create("Ears").AddComponent<AudioListener>();

    std::shared_ptr<const AudioClip> Clip(const std::string& name) { return AudioClip::LoadAsset(engine.assets(), name); }

    // A source playing `clip` from `position`; a 2D source unless spatialBlend is set.
    AudioSource& Source(const std::string& clip, Vec3 position = Vec3(0.0f)) {
        GameObject& o = engine.world().Create("Source");
        o.transform().setPosition(position);
        auto& s = o.AddComponent<AudioSource>();
        s.clip = {clip, Clip(clip)};
        s.Play();
        return s;
    }

    std::vector<float> Mix(std::size_t frames) { return MixWith(mixer, frames); }
    std::vector<float> MixWith(SoundMixer& m, std::size_t frames) {
        std::vector<float> out(frames * SoundMixer::kChannels);
        m.Mix(engine, out);
        return out;
    }
};

inline float Peak(const std::vector<float>& s) {
    float p = 0.0f;
    for (float v : s) p = std::max(p, std::abs(v));
    return p;
}

// Root mean square of one channel of interleaved stereo.
inline float ChannelRms(const std::vector<float>& s, int channel) {
    double sum = 0.0;
    std::size_t n = 0;
    for (std::size_t i = static_cast<std::size_t>(channel); i < s.size(); i += SoundMixer::kChannels, ++n) sum += double(s[i]) * s[i];
    return n ? static_cast<float>(std::sqrt(sum / static_cast<double>(n))) : 0.0f;
}

}  // namespace busline::test
