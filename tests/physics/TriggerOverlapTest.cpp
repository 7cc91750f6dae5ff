// The inside-or-not test triggers use instead of Bullet's contact generation.
#include "physics/internal/TriggerOverlap.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCylinderShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

namespace busline::detail {
namespace {

// Takes the position first, unlike btTransform, so that cases without a rotation can leave it out.
btTransform At(const btVector3& position, const btQuaternion& rotation = btQuaternion::getIdentity()) {
    return btTransform(rotation, position);
}

btQuaternion Turn(const btVector3& axis, float degrees) { return btQuaternion(axis.normalized(), btRadians(degrees)); }

PlacedPrimitive Box(const btVector3& half, const btTransform& pose) {
    // Primitive gives an empty result for shapes it does not handle, so the dereference is valid
    // only for plain, unscaled ones. The Bullet shape is a temporary that dies with this
    // statement, so the result must not refer back to it.
    return *Primitive(btBoxShape(half), pose);
}

PlacedPrimitive Sphere(float radius, const btVector3& position) {
    return *Primitive(btSphereShape(radius), At(position));
}

// Along the pose's Y axis, `height` between the centres of its caps.
PlacedPrimitive Capsule(float radius, float height, const btTransform& pose) {
    // Bullet's capsule height leaves out the caps: radius 0.3 and height 1.2 make a capsule 1.8
    // long overall.
    return *Primitive(btCapsuleShape(radius, height), pose);
}

// One pair of shapes and the expected answer. The shapes are held as functions, so they are built
// when the test runs and not while the table is set up. The name ends up in the test's name, so it
// must be unique and made of letters and digits.
struct OverlapCase {
    const char* name;
    std::function<PlacedPrimitive()> first;
    std::function<PlacedPrimitive()> second;
    bool overlapping;
    friend void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }
};

// Half extents, so a box at the origin runs from -1 to 1 on each axis.
const btVector3 kUnitHalf(1, 1, 1);

const OverlapCase kCases[] = {
    {"SphereDeepInsideBox", [] { return Sphere(0.3f, {0.2f, 0, 0}); }, [] { return Box(kUnitHalf, At({0, 0, 0})); },
     true},
    {"SphereTouchingBoxFace", [] { return Sphere(0.5f, {1.5f, 0, 0}); }, [] { return Box(kUnitHalf, At({0, 0, 0})); },
     true},
    {"SphereJustOffBoxFace", [] { return Sphere(0.5f, {1.51f, 0, 0}); }, [] { return Box(kUnitHalf, At({0, 0, 0})); },
     false},
    // Inside the box's bounds grown by the radius, but off its rounded corner.
    {"SphereBesideBoxCorner", [] { return Sphere(0.5f, {1.4f, 1.4f, 1.4f}); },
     [] { return Box(kUnitHalf, At({0, 0, 0})); }, false},
    {"SphereAgainstTurnedBox", [] { return Sphere(0.5f, {1.6f, 0, 0}); },
     [] { return Box(kUnitHalf, At({0, 0, 0}, Turn({0, 1, 0}, 45))); }, true},
    {"BoxFirstSphereSecond", [] { return Box(kUnitHalf, At({0, 0, 0})); }, [] { return Sphere(0.5f, {0, 1.4f, 0}); },
     true},
    {"StandingCapsuleInsideBox", [] { return Capsule(0.3f, 1.2f, At({0.5f, 0, 0.5f})); },
     [] { return Box({2, 2, 2}, At({0, 0, 0})); }, true},
    {"CapsuleOnlyItsCapInBox", [] { return Capsule(0.3f, 1.2f, At({0, 1.85f, 0})); },
     [] { return Box(kUnitHalf, At({0, 0, 0})); }, true},
    {"CapsuleCapJustAboveBox", [] { return Capsule(0.3f, 1.2f, At({0, 1.95f, 0})); },
     [] { return Box(kUnitHalf, At({0, 0, 0})); }, false},
    // Both caps outside, the middle through the box.
    {"LongCapsuleRightThroughBox", [] { return Capsule(0.1f, 8.0f, At({0, 0, 0}, Turn({0, 0, 1}, 90))); },
     [] { return Box(kUnitHalf, At({0, 0, 0})); }, true},
    // The capsule lies across the box's edge diagonally, a little off it.
    {"TiltedCapsulePastBoxEdge", [] { return Capsule(0.2f, 4.0f, At({1.2f, 1.2f, 0}, Turn({0, 0, 1}, 45))); },
     [] { return Box(kUnitHalf, At({0, 0, 0})); }, false},
    {"TiltedCapsuleOnBoxEdge", [] { return Capsule(0.2f, 4.0f, At({1.1f, 1.1f, 0}, Turn({0, 0, 1}, 45))); },
     [] { return Box(kUnitHalf, At({0, 0, 0})); }, true},
    {"SpheresTouching", [] { return Sphere(0.5f, {0, 0, 0}); }, [] { return Sphere(0.5f, {1, 0, 0}); }, true},
    {"SpheresApart", [] { return Sphere(0.5f, {0, 0, 0}); }, [] { return Sphere(0.49f, {1, 0, 0}); }, false},
    {"CapsulesCrossing", [] { return Capsule(0.2f, 2.0f, At({0, 0, 0})); },
     [] { return Capsule(0.2f, 2.0f, At({0, 0, 0.35f}, Turn({1, 0, 0}, 90))); }, true},
    {"CapsulesSideBySide", [] { return Capsule(0.2f, 2.0f, At({0, 0, 0})); },
     [] { return Capsule(0.2f, 2.0f, At({0.41f, 0.5f, 0})); }, false},
    {"SphereByCapsuleMiddle", [] { return Sphere(0.3f, {0.45f, 0.2f, 0}); },
     [] { return Capsule(0.2f, 2.0f, At({0, 0, 0})); }, true},
    {"BoxesStacked", [] { return Box(kUnitHalf, At({0, 2, 0})); }, [] { return Box(kUnitHalf, At({0.5f, 0, 0})); },
     true},
    {"BoxesApart", [] { return Box(kUnitHalf, At({0, 2.05f, 0})); }, [] { return Box(kUnitHalf, At({0, 0, 0})); },
     false},
    // Their bounds overlap; only the turned box's own face keeps them apart.
    {"TurnedBoxBesideBox", [] { return Box(kUnitHalf, At({2.3f, 2.3f, 0}, Turn({0, 0, 1}, 45))); },
     [] { return Box(kUnitHalf, At({0, 0, 0})); }, false},
    // Two rods crossing one above the other: only the axis across both their
    // lengths keeps them apart, none of their faces.
    {"RodsCrossingApart", [] { return Box({2, 0.1f, 0.1f}, At({0, 0, 0.35f}, Turn({0, 0, 1}, 45) * Turn({1, 0, 0}, 45))); },
     [] { return Box({2, 0.1f, 0.1f}, At({0, 0, 0}, Turn({0, 0, 1}, -45) * Turn({1, 0, 0}, 45))); }, false},
    {"RodsCrossingTouching",
     [] { return Box({2, 0.1f, 0.1f}, At({0, 0, 0.25f}, Turn({0, 0, 1}, 45) * Turn({1, 0, 0}, 45))); },
     [] { return Box({2, 0.1f, 0.1f}, At({0, 0, 0}, Turn({0, 0, 1}, -45) * Turn({1, 0, 0}, 45))); }, true},
};

class TriggerOverlapCases : public testing::TestWithParam<OverlapCase> {};

// Runs each pair in both orders, because the answer must not depend on which shape is given first,
// even when the two are of different kinds.
TEST_P(TriggerOverlapCases, AnswersInsideOrNotEitherWayRound) {
    const OverlapCase& c = GetParam();
    const PlacedPrimitive first = c.first(), second = c.second();
    const std::optional<Overlap> forward = Overlapping(first, second);
    const std::optional<Overlap> backward = Overlapping(second, first);
    EXPECT_EQ(forward.has_value(), c.overlapping);
    EXPECT_EQ(backward.has_value(), c.overlapping);
    // The expectations above do not stop the test, so this return keeps an empty result from being
    // dereferenced. Pairs that are apart end here, as they have no depth or normal to check.
    if (!forward || !backward) return;
    // Depth is signed: zero when the shapes just touch, negative when they run into each other.
    EXPECT_LE(forward->depth, 0.0f);
    EXPECT_NEAR(forward->normal.length(), 1.0f, 1e-4f);
    EXPECT_NEAR(backward->normal.length(), 1.0f, 1e-4f);
}

// Without this function the cases would be numbered; with it a failure shows the row's own name.
INSTANTIATE_TEST_SUITE_P(Table, TriggerOverlapCases, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<OverlapCase>& info) { return info.param.name; });

TEST(TriggerOverlap, NormalPointsFromSecondTowardsFirst) {
    const PlacedPrimitive box = Box(kUnitHalf, At({0, 0, 0}));
    // The sphere's lowest point is at 0.7, which is 0.3 below the box's top, so the shortest way
    // out is straight up.
    const std::optional<Overlap> above = Overlapping(Sphere(0.5f, {0, 1.2f, 0}), box);
    ASSERT_TRUE(above);
    EXPECT_GT(above->normal.y(), 0.99f);
    // The order is swapped and the sphere is now under the box. From the second shape, the sphere,
    // towards the first, the box, is up again, so the same sign is expected.
    const std::optional<Overlap> below = Overlapping(box, Sphere(0.5f, {0, -1.2f, 0}));
    ASSERT_TRUE(below);
    EXPECT_GT(below->normal.y(), 0.99f);
    // The boxes share 0.1 along x but their full 2 along y and z. The normal follows the axis of
    // least overlap, and the first box lies on the +x side.
    const std::optional<Overlap> boxes = Overlapping(Box(kUnitHalf, At({1.9f, 0, 0})), box);
    ASSERT_TRUE(boxes);
    EXPECT_GT(boxes->normal.x(), 0.99f);
}

TEST(TriggerOverlap, LeavesMeshesAndScaledShapesToBullet) {
    btBoxShape scaled(kUnitHalf);
    // Even a box is turned down once it is scaled, so the caller gets an empty result and not an
    // answer for the wrong size.
    scaled.setLocalScaling({2, 1, 1});
    EXPECT_FALSE(Primitive(scaled, At({0, 0, 0})));
    // A cylinder is a simple convex shape too, but it is not among the kinds that Primitive takes.
    btCylinderShape cylinder(kUnitHalf);
    EXPECT_FALSE(Primitive(cylinder, At({0, 0, 0})));
}

}  // namespace
}  // namespace busline::detail
