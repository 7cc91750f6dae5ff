#pragma once
#include <vector>

#include "audio/AudioClip.h"
#include "core/AssetRef.h"
#include "core/Component.h"
#include "core/Random.h"
#include "core/TypeRegistry.h"

namespace busline {

class AudioSource;
class LightningEffect;

// Thunder after each lightning flash: the further the strike, the later and
// quieter it rolls in. Plays through `source` (flat, on the storm object), one
// layer per flash so a quick second strike does not cut the first off.
class ThunderSound : public Component {
public:
    // Empty: the LightningEffect on this object.
    Ref<LightningEffect> lightning;
    // Empty: the AudioSource on this object.
    Ref<AudioSource> source;
    AssetRef<AudioClip> clip;  // "builtin:thunder" when not set
    float minDelay = 0.3f;     // seconds from flash to thunder, a strike close by
    float maxDelay = 3.0f;     // and one far off
    float farVolume = 0.45f;   // loudness of the farthest strike, the closest at 1

    void Start() override;
    void OnEnable() override;
    void Update() override;

    // Thunders waiting for their delay.
    std::size_t pending() const { return pending_.size(); }

    static void Describe(TypeBuilder<ThunderSound>& t);

private:
    struct Pending {
        double at = 0.0;
        float volume = 1.0f;
    };

    void Schedule();
    int flashCount() const;

    std::vector<Pending> pending_;
    int seenFlashes_ = 0;
    // Its own draws, so thunder never shifts what the rest of the game rolls.
    Random random_{0x7417u};
};

}  // namespace busline
