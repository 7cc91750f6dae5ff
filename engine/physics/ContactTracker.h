#pragma once
#include "physics/PhysicsTypes.h"

#include <vector>

namespace busline {

// One touching point as read from the narrow phase, before pairs are merged.
struct ContactSample {
    ColliderId a = ColliderId::Invalid;
    ColliderId b = ColliderId::Invalid;
    BodyId bodyA = BodyId::Invalid;
    BodyId bodyB = BodyId::Invalid;
    bool trigger = false;
    Vec3 relativeVelocity{0.0f};  // of a relative to b
    Vec3 point{0.0f};
    Vec3 normal{0.0f};            // from b towards a
    float separation = 0.0f;      // negative when penetrating
};

// Turns the set of touching collider pairs of each step into Enter/Stay/Exit
// events. A pair that vanishes for any reason (moved apart, collider disabled or
// removed, body removed) gets its Exit on the next step, with its last known data.
class ContactTracker {
public:
    // Any order of a and b; several samples of one pair keep the deepest.
    void Add(const ContactSample& sample);

    // Closes the step: events sorted by (a, b), one per pair.
    std::vector<ContactEvent> Finish();

    // Bodies touching `body` after the last step.
    std::vector<BodyId> PartnersOf(BodyId body) const;

private:
    std::vector<ContactSample> pending_;
    std::vector<ContactSample> touching_;  // sorted by (a, b)
};

}  // namespace busline
