/*
 * Finds a sound's loudest sample in one scan from 0, so an empty buffer gives 0.
 */
#include "sound/PcmBuffer.h"

#include <algorithm>
#include <cmath>

namespace busline {

float PcmBuffer::Peak() const {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    return peak;
}

}  // namespace busline
