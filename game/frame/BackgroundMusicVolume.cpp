#include "frame/BackgroundMusicVolume.h"

#include "frame/Progress.h"

namespace busline {

// Decibels on the mixer; a damaged store must not feed it NaN or a blast.
float BackgroundMusicVolume::Stored() const { return Progress::ClampStoredFloat(Progress::kBackgroundMusicVolume, -80.0f, 20.0f); }

void BackgroundMusicVolume::Store(float value) { Progress::SetBackgroundMusicVolume(value); }

}  // namespace busline
