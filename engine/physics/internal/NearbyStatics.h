#pragma once
#include <LinearMath/btVector3.h>

#include <cstdint>
#include <vector>

class btCollisionObject;

namespace busline::detail {

class BulletWorld;

// The static colliders around something that casts many short rays where it
// is (a vehicle's wheels), gathered from the broadphase once and again only
// when a ray leaves the gathered box or the world's statics change. A ray then
// tests these few instead of walking the whole static tree.
class NearbyStatics {
public:
    explicit NearbyStatics(BulletWorld& bullet) : bullet_(bullet) {}

    // Every static object whose bounds reach the segment from..to. `anchorMin`
    // and `anchorMax` bound what casts (its rays start near it): a new box is
    // gathered around them when needed.
    const std::vector<btCollisionObject*>& Around(const btVector3& from, const btVector3& to,
                                                        const btVector3& anchorMin, const btVector3& anchorMax);
    // Whether the gathered box still answers for the box low..high.
    bool Covers(const btVector3& low, const btVector3& high) const;

private:
    bool Holds(const btVector3& point) const;
    void Gather(btVector3 low, btVector3 high);

    BulletWorld& bullet_;
    std::uint64_t staticsVersion_ = 0;
    bool gathered_ = false;
    btVector3 low_{0, 0, 0};
    btVector3 high_{0, 0, 0};
    std::vector<btCollisionObject*> objects_;
};

}  // namespace busline::detail
