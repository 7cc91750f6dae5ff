#include "frame/BackgroundMusicVolume.h"

#include "frame/Progress.h"

namespace busline {

float BackgroundMusicVolume::Stored() const { return Progress::BackgroundMusicVolume(); }

void BackgroundMusicVolume::Store(float value) { Progress::SetBackgroundMusicVolume(value); }

}  // namespace busline
