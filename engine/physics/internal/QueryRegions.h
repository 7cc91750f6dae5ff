#pragma once
#include "physics/internal/NearbyStatics.h"

#include <LinearMath/btVector3.h>

#include <cstdint>
#include <vector>

class btCollisionObject;

namespace busline::detail {

class BulletWorld;

// The statics around the few places short queries come from each step (an
// avatar's feet, its camera), so a probe tests the handful near it instead of
// walking the whole static tree. Each place keeps its own gathered box; a
// query from somewhere new takes over the box used longest ago.
class QueryRegions {
public:
    explicit QueryRegions(BulletWorld& bullet);

    // Queries reaching further than this on any axis walk the tree instead.
    static constexpr float kLongest = 12.0f;
    static bool IsShort(const btVector3& low, const btVector3& high);

    // Every static object whose bounds reach the box low..high.
    const std::vector<btCollisionObject*>& Around(const btVector3& low, const btVector3& high);

private:
    struct Region {
        NearbyStatics statics;
        std::uint64_t lastUse = 0;
    };
    std::vector<Region> regions_;
    std::uint64_t uses_ = 0;
};

}  // namespace busline::detail
