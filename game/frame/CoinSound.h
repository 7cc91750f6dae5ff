#pragma once
#include "audio/AudioClip.h"
#include "core/AssetRef.h"
#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

class AudioSource;

// The till sound of the wallet: the CoinsController on the same object plays
// it whenever coins are added. Quick payments layer instead of cutting off.
class CoinSound : public Component {
public:
    AssetRef<AudioClip> Clip;  // "builtin:coin" when not set
    float volume = 0.8f;
    // Made at start: flat (2D), through the effects group.
    Ref<AudioSource> Audio;

    void Start() override;
    void Play();

    static void Describe(TypeBuilder<CoinSound>& t);
};

}  // namespace busline
