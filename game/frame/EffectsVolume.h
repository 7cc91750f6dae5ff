#pragma once
#include "frame/MixerVolumeSetting.h"

namespace busline {

// The effects volume slider: progress key "EffectsVolume", mixer parameter "EffectsVolume".
class EffectsVolume : public MixerVolumeSetting {
public:
    static void Describe(TypeBuilder<EffectsVolume>& t) { DescribeSetting(t); }

private:
    float Stored() const override;
    void Store(float value) override;
    const char* parameter() const override { return "EffectsVolume"; }
};

}  // namespace busline
