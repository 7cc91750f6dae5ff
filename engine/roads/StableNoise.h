#pragma once
#include <cstdint>

namespace busline {

// Repeatable pseudo-random numbers from integer coordinates: the same map
// always dresses the same way, with no clock or seed involved.
class StableNoise {
public:
    static std::uint32_t Hash(int a, int b = 0, int c = 0);
    // In [0, 1).
    static float Unit(int a, int b = 0, int c = 0);
    // In [0, count).
    static int Pick(int count, int a, int b = 0, int c = 0);
    // Smooth value noise over the ground plan, in [0, 1], features about `cell` metres wide.
    static float Smooth(float x, float z, float cell, int salt = 0);
};

}  // namespace busline
