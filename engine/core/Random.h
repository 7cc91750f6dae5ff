#pragma once
#include <cstdint>

namespace busline {

// The engine's one random generator (xoshiro128**), seedable so that the same
// seed gives the same run on every platform: no std distributions, whose
// output differs between standard libraries.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }

    void Seed(std::uint64_t seed);
    std::uint32_t NextU32();
    // Integer in [min, maxExclusive); returns min when the range is empty.
    int Range(int min, int maxExclusive);
    // Float in [min, maxInclusive].
    float Range(float min, float maxInclusive);
    // Float in [0, 1].
    float Value();

private:
    std::uint32_t s_[4]{};
};

}  // namespace busline
