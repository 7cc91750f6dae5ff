#pragma once
#include <LinearMath/btTransform.h>

#include <optional>

class btCollisionShape;

namespace busline::detail {

// A box, sphere or capsule where it stands, as its exact surface: a box, or
// every point within `radius` of the segment a..b (a sphere has a == b).
struct PlacedPrimitive {
    enum class Kind { Box, Rounded };
    Kind kind = Kind::Box;
    btTransform pose = btTransform::getIdentity();  // a box's centre and axes
    btVector3 halfExtents{0, 0, 0};
    btVector3 a{0, 0, 0};
    btVector3 b{0, 0, 0};
    btScalar radius = 0;
};

// The shapes a trigger test handles; nothing for meshes and compounds.
std::optional<PlacedPrimitive> Primitive(const btCollisionShape& shape, const btTransform& world);

struct Overlap {
    btVector3 point;     // between the two
    btVector3 normal;    // unit, from `second` towards `first`
    btScalar depth = 0;  // <= 0; how far in, roughly, for picking the deepest
};

// Whether the two share a point, touching included. A trigger needs nothing
// more, and this costs a fraction of the penetration solver's answer.
std::optional<Overlap> Overlapping(const PlacedPrimitive& first, const PlacedPrimitive& second);

}  // namespace busline::detail
