/*
 * Answers small box queries from a fixed set of gathered regions: the first that still covers the
 * box, or else the least recently used one, which gathers anew.
 */
#include "physics/internal/QueryRegions.h"

namespace busline::detail {
namespace {

// Enough for a walker, its camera and a vehicle's camera at once.
constexpr int kRegions = 4;

}  // namespace

QueryRegions::QueryRegions(BulletWorld& bullet) {
    regions_.reserve(kRegions);
    for (int i = 0; i < kRegions; ++i) regions_.push_back(Region{NearbyStatics(bullet)});
}

bool QueryRegions::IsShort(const btVector3& low, const btVector3& high) {
    const btVector3 size = high - low;
    return size.x() <= kLongest && size.y() <= kLongest && size.z() <= kLongest;
}

const std::vector<btCollisionObject*>& QueryRegions::Around(const btVector3& low, const btVector3& high) {
    // Counted up before use, so a region not yet used keeps 0 and is older than a used one; fresh
    // regions fill before one is taken over.
    ++uses_;
    Region* oldest = &regions_.front();
    for (Region& region : regions_) {
        if (region.statics.Covers(low, high)) {
            region.lastUse = uses_;
            return region.statics.Around(low, high, low, high);
        }
        if (region.lastUse < oldest->lastUse) oldest = &region;
    }
    oldest->lastUse = uses_;
    return oldest->statics.Around(low, high, low, high);
}

}  // namespace busline::detail
