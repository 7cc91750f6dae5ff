/*
 * Checks ray and sphere casts against a row of boxes over a mesh ground, rebuilt by the fixture
 * for each test. The first tests read hits whose distances follow from the box positions; later
 * ones move, disable, remove or add bodies and ask again, mostly without a step in between, so
 * queries have to reflect such changes at once. The last test sets short casts against long ones
 * over a grid of starting points.
 */
#include "PhysicsTestScenes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace busline::test {
namespace {

// Along +X at y = 1: a trigger, box A, box B on layer 1, and a two-box body;
// a flat triangle-mesh ground below.
class Queries : public testing::Test {
protected:
    // Along the line y = 1, z = 0, the trigger spans x 2 to 3, box A 4.5 to 5.5 and box B 9.5 to
    // 10.5. The two boxes of the pair sit at x = 20, two metres to either side, so a ray down the
    // middle passes between them. The distances expected below come from these faces.
    void SetUp() override {
        ground = AddGround(world, 50.0f, 10.0f);
        trigger = AddBox(world, Vec3(2.5f, 1, 0), Vec3(0.5f), Solid{0, true});
        boxA = AddBox(world, Vec3(5, 1, 0), Vec3(0.5f));
        boxB = AddBox(world, Vec3(10, 1, 0), Vec3(0.5f), Solid{0, false, 1});
        // Built by hand because the scene helpers give a body a single collider, and this one
        // needs two. Index 0 of pairColliders is the box at z = -2, index 1 the one at z = 2.
        BodyDesc desc;
        desc.mass = 0.0f;
        desc.position = Vec3(20, 1, 0);
        pair = world.CreateBody(desc);
        for (float z : {-2.0f, 2.0f}) {
            ColliderDesc c;
            c.shape = BoxShape{Vec3(0.5f)};
            c.localPosition = Vec3(0, 0, z);
            pairColliders.push_back(world.AddCollider(pair, c));
        }
    }

    PhysicsWorld world;
    Placed ground, trigger, boxA, boxB;
    BodyId pair;
    std::vector<ColliderId> pairColliders;
    const Vec3 origin{0, 1, 0};
    const Vec3 alongX{1, 0, 0};
};

TEST_F(Queries, RaycastFindsNearestSolidWithPointNormalAndDistance) {
    const auto hit = world.Raycast(origin, alongX * 3.0f, 100.0f);  // direction need not be unit
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, boxA.collider);
    EXPECT_EQ(hit->body, boxA.body);
    // The distance is in metres, not in multiples of the direction: with a direction of length 3
    // it would otherwise come out as 1.5.
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->point.x, 4.5f, 1e-3f);
    EXPECT_NEAR(glm::dot(hit->normal, -alongX), 1.0f, 1e-4f);
}

TEST_F(Queries, TriggersOnlyWhenAsked) {
    // The second field of the filter lets triggers in; the hit is then the trigger's near face at
    // x = 2.
    const auto hit = world.Raycast(origin, alongX, 100.0f, QueryFilter{kAllLayers, true});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, trigger.collider);
    EXPECT_NEAR(hit->distance, 2.0f, 1e-3f);
    // With the default filter the trigger is left out of the list, so box A comes first.
    EXPECT_EQ(world.RaycastAll(origin, alongX, 100.0f).front().collider, boxA.collider);
}

TEST_F(Queries, LayerMaskSkipsOtherLayers) {
    // The mask has one bit per layer, so bit 1 admits layer 1 only. Box A, on layer 0, is passed
    // through on the way to B.
    const auto hit = world.Raycast(origin, alongX, 100.0f, QueryFilter{1u << 1, false});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, boxB.collider);
    EXPECT_FALSE(world.Raycast(origin, alongX, 100.0f, QueryFilter{1u << 7, true}));
}

TEST_F(Queries, MaxDistanceIsHonoured) {
    // Box A's face is at 4.5 m, so the first ray ends just short of it and the second just reaches
    // it. A ray of no length is a miss, not an error.
    EXPECT_FALSE(world.Raycast(origin, alongX, 4.4f));
    EXPECT_TRUE(world.Raycast(origin, alongX, 4.6f));
    EXPECT_FALSE(world.Raycast(origin, alongX, 0.0f));
}

TEST_F(Queries, RaycastAllIsSortedWithOneHitPerCollider) {
    const auto hits = world.RaycastAll(origin, alongX, 100.0f, QueryFilter{kAllLayers, true});
    // The pair stands to the sides of the ray and the ground runs a metre below it, which leaves
    // three colliders.
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider, trigger.collider);
    EXPECT_EQ(hits[1].collider, boxA.collider);
    EXPECT_EQ(hits[2].collider, boxB.collider);
    EXPECT_NEAR(hits[2].distance, 9.5f, 1e-3f);
}

TEST_F(Queries, CompoundChildIsNamed) {
    const auto hit = world.Raycast(Vec3(20, 1, 10), Vec3(0, 0, -1), 100.0f);
    ASSERT_TRUE(hit);
    // The near face of the box at z = 2 is at 2.5, so a ray from z = 10 travels 7.5 m. Coming from
    // the other side, the same body must report its other collider.
    EXPECT_EQ(hit->collider, pairColliders[1]);
    EXPECT_NEAR(hit->distance, 7.5f, 1e-3f);
    const auto back = world.Raycast(Vec3(20, 1, -10), Vec3(0, 0, 1), 100.0f);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->collider, pairColliders[0]);
}

TEST_F(Queries, TriangleMeshFromAboveAndBelow) {
    // This x and z fall inside a triangle, away from the edges of the grid.
    const auto down = world.Raycast(Vec3(3.3f, 10, -7.1f), Vec3(0, -1, 0), 50.0f);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->collider, ground.collider);
    EXPECT_NEAR(down->distance, 10.0f, 1e-3f);
    EXPECT_NEAR(down->normal.y, 1.0f, 1e-4f);
    const auto up = world.Raycast(Vec3(3.3f, -5, -7.1f), Vec3(0, 1, 0), 50.0f);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->collider, ground.collider);
    // The triangles are wound to face up, yet a hit from below reports a normal pointing down,
    // towards the ray's start.
    EXPECT_NEAR(up->normal.y, -1.0f, 1e-4f);
}

TEST_F(Queries, RaycastAllThroughBoxOntoMesh) {
    const auto hits = world.RaycastAll(Vec3(5, 10, 0), Vec3(0, -1, 0), 50.0f);
    // The box appears once, by its top at y = 1.5, although the ray also leaves through its
    // underside. The ray meets the ground on an edge shared by two triangles, and that too must
    // count as one hit.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider, boxA.collider);
    EXPECT_NEAR(hits[0].distance, 8.5f, 1e-3f);
    EXPECT_EQ(hits[1].collider, ground.collider);
    EXPECT_NEAR(hits[1].distance, 10.0f, 1e-3f);
}

TEST_F(Queries, HitsCarryTheCollidersUserData) {
    // The body and the collider carry different numbers, so mixing up the two lookups would show.
    const BodyId body = world.CreateBody(BodyDesc{.position = Vec3(0, 1, -5), .userData = 7});
    world.AddCollider(body, ColliderDesc{.shape = SphereShape{0.5f}, .userData = 42});
    const auto hit = world.Raycast(origin, Vec3(0, 0, -1), 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(world.ColliderUserData(hit->collider), 42u);
    EXPECT_EQ(world.BodyUserData(hit->body), 7u);
}

// A query right after the step must find a fast body, and a trigger riding it,
// where the step left them.
TEST_F(Queries, FastBodyAndItsTriggerAreFoundWhereTheStepLeftThem) {
    const Placed shot = AddBox(world, Vec3(0, 20, 0), Vec3(0.25f), Solid{1});
    const ColliderId sensor = world.AddCollider(
        shot.body, ColliderDesc{.shape = SphereShape{0.25f}, .localPosition = Vec3(0, 2, 0), .trigger = true});
    world.SetLinearVelocity(shot.body, Vec3(90, 0, 0));
    world.Step(kDt);
    const Vec3 at = world.Position(shot.body);
    // At 90 m/s one step of 1/60 s covers 1.5 m, well over the box's width of 0.5 m, so the rays
    // below would miss a box still held at its old place.
    ASSERT_GT(at.x, 1.4f);
    const auto body = world.Raycast(at + Vec3(0, 0, -3), Vec3(0, 0, 1), 6.0f);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->collider, shot.collider);
    // The sensor rides two metres above the box and is a trigger, so the filter has to ask for
    // triggers.
    const auto rider = world.Raycast(at + Vec3(0, 2, -3), Vec3(0, 0, 1), 6.0f, QueryFilter{kAllLayers, true});
    ASSERT_TRUE(rider);
    EXPECT_EQ(rider->collider, sensor);
}

TEST_F(Queries, DisabledColliderIsNotHit) {
    world.SetColliderEnabled(boxA.collider, false);
    // No step runs after the change, so switching a collider off or on must take effect for the
    // very next query.
    EXPECT_EQ(world.Raycast(origin, alongX, 100.0f)->collider, boxB.collider);
    world.SetColliderEnabled(boxA.collider, true);
    EXPECT_EQ(world.Raycast(origin, alongX, 100.0f)->collider, boxA.collider);
}

TEST_F(Queries, SphereCastStopsOneRadiusShortAndCatchesNearMisses) {
    const auto hit = world.SphereCast(origin, 0.5f, alongX, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, boxA.collider);
    // The distance is how far the sphere's centre travels: the face at 4.5 less the radius of 0.5.
    // The hit point still lies on the face itself.
    EXPECT_NEAR(hit->distance, 4.0f, 0.02f);
    EXPECT_NEAR(hit->point.x, 4.5f, 0.02f);
    EXPECT_NEAR(glm::dot(hit->normal, -alongX), 1.0f, 1e-3f);

    // A ray 0.8 m to the side misses every box; a 0.9 m sphere does not.
    const Vec3 aside = origin + Vec3(0, 0, 1.3f);
    // The ray runs at z = 1.3, between box A's side at 0.5 and the pair's box, which starts at
    // 1.5. The sphere's 0.9 m radius bridges the 0.8 m to box A, while its lowest point stays 0.1
    // m above the ground.
    EXPECT_FALSE(world.Raycast(aside, alongX, 100.0f));
    const auto wide = world.SphereCast(aside, 0.9f, alongX, 100.0f);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->collider, boxA.collider);
    EXPECT_FALSE(world.SphereCast(aside, 0.9f, alongX, 100.0f, QueryFilter{1u << 9, false}));
}

// A caster's own body is looked through, by rays and sweeps alike, and only it.
TEST_F(Queries, TheIgnoredBodyIsLookedThrough) {
    QueryFilter throughA;
    throughA.ignoreBody = boxA.body;
    EXPECT_EQ(world.SphereCast(origin, 0.5f, alongX, 100.0f, throughA)->collider, boxB.collider);
    EXPECT_EQ(world.Raycast(origin, alongX, 100.0f, throughA)->collider, boxB.collider);
    // From inside it: the sweep goes out and on to the next box.
    const auto fromInside = world.SphereCast(Vec3(5, 1, 0), 0.3f, alongX, 100.0f, throughA);
    ASSERT_TRUE(fromInside);
    EXPECT_EQ(fromInside->collider, boxB.collider);
    // Box B's face at 9.5, less the start at 5 and the radius of 0.3, leaves 4.2.
    EXPECT_NEAR(fromInside->distance, 4.2f, 0.02f);
    throughA.ignoreBody = pair;
    EXPECT_EQ(world.SphereCast(origin, 0.5f, alongX, 100.0f, throughA)->collider, boxA.collider) << "another body is still hit";
}

// Asked again from the same place, a short query sees the statics that came,
// went or moved there since.
TEST_F(Queries, ShortQueriesSeeStaticsComeGoAndMove) {
    // Five metres reach box A's face at 4.5 but not box B at 9.5, so once A is gone both queries
    // must come back empty.
    auto ray = [&] { return world.Raycast(origin, alongX, 5.0f); };
    auto sweep = [&] { return world.SphereCast(origin, 0.3f, alongX, 5.0f); };
    ASSERT_TRUE(ray() && sweep());
    EXPECT_EQ(ray()->collider, boxA.collider);
    EXPECT_EQ(sweep()->collider, boxA.collider);
    world.SetPosition(boxA.body, Vec3(5, 1, 30));
    EXPECT_FALSE(ray());
    EXPECT_FALSE(sweep());
    // The new box's face is at 2.5, within reach of both queries from the same starting point as
    // before.
    const Placed near = AddBox(world, Vec3(3, 1, 0), Vec3(0.5f));
    ASSERT_TRUE(ray() && sweep());
    EXPECT_EQ(ray()->collider, near.collider);
    EXPECT_EQ(sweep()->collider, near.collider);
    world.SetColliderEnabled(near.collider, false);
    EXPECT_FALSE(ray());
    EXPECT_FALSE(sweep());
}

// Short rays and sweeps test only the statics gathered around them: whatever
// the world did in between, they must find what a long query finds within
// their reach.
TEST_F(Queries, ShortQueriesFindWhatLongOnesFindWithinTheirReach) {
    constexpr float kShort = 5.0f;
    const Placed faller = AddBox(world, Vec3(8, 3, 1), Vec3(0.4f), Solid{2});
    // The last direction is not of unit length, so reach must be measured in metres for the
    // slanted casts too.
    const Vec3 directions[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, -1, 0}, {1, -0.3f, 0.4f}};
    int compared = 0, hits = 0;
    auto compare = [&](const char* after) {
        for (float x = -1.0f; x <= 22.0f; x += 1.5f) {
            for (float z = -3.0f; z <= 3.0f; z += 1.5f) {
                for (const Vec3& d : directions) {
                    // Radius 0 stands for a plain ray; the others are sweeps.
                    for (const float radius : {0.0f, 0.3f, 0.9f}) {
                        const Vec3 from(x, 1.2f, z);
                        const QueryFilter all{kAllLayers, true};
                        const auto cast = [&](float reach) {
                            return radius > 0.0f ? world.SphereCast(from, radius, d, reach, all)
                                                 : world.Raycast(from, d, reach, all);
                        };
                        const auto far = cast(100.0f), near = cast(kShort);
                        // A long cast that finds nothing counts as a hit very far away, so the
                        // short one is then expected to miss as well.
                        const float farDistance = far ? far->distance : 1e9f;
                        // On the edge of reach; or a sweep that starts touching, which
                        // Bullet answers differently for different lengths.
                        if (std::abs(farDistance - kShort) < 0.05f || farDistance < 0.05f) continue;
                        ++compared;
                        const std::string where = std::string(after) + " from (" + std::to_string(x) + ", " +
                                                  std::to_string(z) + ") radius " + std::to_string(radius);
                        if (farDistance > kShort) {
                            EXPECT_FALSE(near) << where;
                            continue;
                        }
                        ++hits;
                        // A failure here leaves only this call of the lambda; the calls after it
                        // still run.
                        ASSERT_TRUE(near) << where;
                        EXPECT_EQ(near->collider, far->collider) << where;
                        EXPECT_NEAR(near->distance, far->distance, 0.02f) << where;
                    }
                }
            }
        }
    };
    compare("at the start");
    world.SetPosition(boxA.body, Vec3(7, 1, 2));
    compare("a static moved");
    world.RemoveBody(boxB.body);
    AddBox(world, Vec3(12, 1, -2), Vec3(0.7f));
    compare("a static gone and another come");
    world.SetColliderEnabled(pairColliders[0], false);
    // Half a second of steps, so the falling box is now somewhere other than where it was created.
    for (int i = 0; i < 30; ++i) world.Step(kDt);
    compare("a collider disabled and the box fallen");
    world.SetPosition(faller.body, Vec3(3, 1, -1));
    compare("the box put elsewhere");
    // Guards against the skips above quietly emptying the test. One call tries 16 * 5 starting
    // points, 5 directions and 3 radii, 1200 casts, and there are five calls.
    EXPECT_GT(compared, 1000);
    EXPECT_GT(hits, 300);
}

}  // namespace
}  // namespace busline::test
