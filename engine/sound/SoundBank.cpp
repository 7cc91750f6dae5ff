/*
 * Renders each clip's samples on first request and answers later requests for the same clip name
 * from the stored buffer.
 */
#include "sound/SoundBank.h"

#include <stdexcept>

#include "audio/AudioClip.h"
#include "core/AssetDatabase.h"
#include "core/Log.h"
#include "sound/SoundSynth.h"

namespace busline {

const PcmBuffer* SoundBank::Find(const AudioClip& clip, Log& log) {
    auto it = buffers_.find(clip.name);
    if (it == buffers_.end()) {
        PcmBuffer pcm;
        if (SoundSynth::Has(clip.generator)) {
            pcm = SoundSynth::Render(clip.generator, clip.length);
        } else {
            log.Warning("sound \"" + clip.name + "\": " + (clip.file.empty() ? "no synthesiser for it" : clip.file + " is not decoded in this build") +
                        "; it plays silent");
        }
        // Silent clips are stored too, as empty buffers, so the warning is not repeated. Map
        // entries stay put when others are added, so pointers handed out earlier remain valid.
        it = buffers_.emplace(clip.name, std::move(pcm)).first;
    }
    return it->second.samples.empty() ? nullptr : &it->second;
}

void SoundBank::Prewarm(AssetDatabase& assets, Log& log) {
    for (std::string_view generator : SoundSynth::Generators()) {
        const std::string name = "builtin:" + std::string(generator);
        // Caught per sound, so one failure does not stop the rest.
        try {
            Find(*AudioClip::LoadAsset(assets, name), log);
        } catch (const std::exception& e) {
            log.Error("sound \"" + name + "\": " + e.what());
        }
    }
}

}  // namespace busline
