#pragma once
#include <span>
#include <string>
#include <string_view>

#include "sound/PcmBuffer.h"

namespace busline {

// Makes the built-in sounds by code: the same name and length always give the
// same samples. Loops (engine, indicator, rain, music) join seamlessly at their
// ends; the engine hum is a low harmonic tone so a source's pitch reads as revs.
class SoundSynth {
public:
    // Generator names, as AudioClip::generator holds them ("click", "coin", ...).
    static std::span<const std::string_view> Generators();
    static bool Has(std::string_view generator);
    // Throws std::invalid_argument naming an unknown generator or a bad length.
    static PcmBuffer Render(std::string_view generator, float seconds);
};

}  // namespace busline
