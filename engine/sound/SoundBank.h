#pragma once
#include <map>
#include <string>

#include "sound/PcmBuffer.h"

namespace busline {

struct AudioClip;
class AssetDatabase;
class Log;

// The samples behind each clip, made once and kept for the bank's life.
class SoundBank {
public:
    // The clip's samples, or nullptr when this build cannot play it (sound
    // files are not decoded yet); that is logged once per clip.
    const PcmBuffer* Find(const AudioClip& clip, Log& log);
    // Makes every built-in sound now, so the first play does not stall a frame.
    void Prewarm(AssetDatabase& assets, Log& log);
    std::size_t size() const { return buffers_.size(); }

private:
    // Keyed by clip name; an empty buffer marks a clip that cannot play.
    std::map<std::string, PcmBuffer> buffers_;
};

}  // namespace busline
