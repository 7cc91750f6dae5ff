#pragma once
#include "frame/MixerVolumeSetting.h"

namespace busline {

// The music volume slider: progress key "BackgroundMusicVolume", mixer parameter "MusicVolume".
class BackgroundMusicVolume : public MixerVolumeSetting {
public:
    static void Describe(TypeBuilder<BackgroundMusicVolume>& t) { DescribeSetting(t); }

private:
    float Stored() const override;
    void Store(float value) override;
    const char* parameter() const override { return "MusicVolume"; }
};

}  // namespace busline
