#include "frame/EffectsVolume.h"

#include "frame/Progress.h"

namespace busline {

// Decibels on the mixer; a damaged store must not feed it NaN or a blast.
float EffectsVolume::Stored() const { return Progress::ClampStoredFloat(Progress::kEffectsVolume, -80.0f, 20.0f); }

void EffectsVolume::Store(float value) { Progress::SetEffectsVolume(value); }

}  // namespace busline
