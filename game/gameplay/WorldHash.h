#pragma once
#include <cstdint>

namespace busline {

class Engine;

// A fingerprint of where a run ended: the clock, the random generator, the
// stored progress and every object's name, activity and pose (the bus, the
// passengers, the traffic). Two runs that went the same way give the same
// number; any divergence almost surely changes it.
std::uint64_t WorldHash(Engine& engine);

}  // namespace busline
