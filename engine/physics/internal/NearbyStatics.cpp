#include "physics/internal/NearbyStatics.h"

#include "physics/internal/BulletWorld.h"
#include "physics/internal/ObjectTag.h"

#include <btBulletDynamicsCommon.h>

namespace busline::detail {
namespace {

// How far around the anchor a box reaches: the anchor may move about this far
// before its rays leave the box.
constexpr float kReach = 4.0f;

class StaticCollector final : public btBroadphaseAabbCallback {
public:
    explicit StaticCollector(std::vector<btCollisionObject*>& out) : out_(out) {}

    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (TagOf(*object).onStaticBody) out_.push_back(object);
        return true;
    }

private:
    std::vector<btCollisionObject*>& out_;
};

}  // namespace

const std::vector<btCollisionObject*>& NearbyStatics::Around(const btVector3& from, const btVector3& to,
                                                                   const btVector3& anchorMin,
                                                                   const btVector3& anchorMax) {
    if (Covers(from, to)) return objects_;
    btVector3 low = anchorMin, high = anchorMax;
    low.setMin(from);
    low.setMin(to);
    high.setMax(from);
    high.setMax(to);
    const btVector3 reach(kReach, kReach, kReach);
    Gather(low - reach, high + reach);
    return objects_;
}

bool NearbyStatics::Covers(const btVector3& low, const btVector3& high) const {
    return gathered_ && staticsVersion_ == bullet_.StaticsVersion() && Holds(low) && Holds(high);
}

bool NearbyStatics::Holds(const btVector3& point) const {
    return point.x() >= low_.x() && point.y() >= low_.y() && point.z() >= low_.z() && point.x() <= high_.x() &&
           point.y() <= high_.y() && point.z() <= high_.z();
}

void NearbyStatics::Gather(btVector3 low, btVector3 high) {
    low_ = low;
    high_ = high;
    objects_.clear();
    StaticCollector collector(objects_);
    // The box is convex, so a segment with both ends in it lies in it, and any
    // static whose bounds reach such a segment overlaps the box.
    bullet_.World().getBroadphase()->aabbTest(low, high, collector);
    staticsVersion_ = bullet_.StaticsVersion();
    gathered_ = true;
}

}  // namespace busline::detail
