#include "frame/EffectsVolume.h"

#include "frame/Progress.h"

namespace busline {

float EffectsVolume::Stored() const { return Progress::EffectsVolume(); }

void EffectsVolume::Store(float value) { Progress::SetEffectsVolume(value); }

}  // namespace busline
