/*
 * Checks transform arithmetic and hierarchy rules on a live engine. The fixture places a parent
 * that is moved, turned and doubled in size beside an unparented child, and all tests but the yaw
 * one join the two, so a mix-up of local and world values shows in the numbers.
 */
#include <gtest/gtest.h>

#include "core/Engine.h"

namespace busline::test {
namespace {

// The tolerance is absolute and per component, because a quarter turn leaves small float residue
// where the exact answer is 0.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public ::testing::Test {
protected:
    TransformTest() : engine({.echoLog = false}) {
        parent = &engine.world().Create("parent").transform();
        parent->setPosition({10, 0, 0});
        parent->setEulerAngles({0, 90, 0});
        parent->setLocalScale({2, 2, 2});
        child = &engine.world().Create("child").transform();
        child->setPosition({0, 1, 5});
    }
    Engine engine;
    Transform* parent = nullptr;
    Transform* child = nullptr;
};

TEST_F(TransformTest, PositiveYawTurnsForwardToRight) {
    Transform& t = engine.world().Create("t").transform();
    t.setEulerAngles({0, 90, 0});
    ExpectNear(t.forward(), {1, 0, 0});
}

TEST_F(TransformTest, ReparentKeepingWorldPose) {
    const Vec3 before = child->position();
    // Keeping the world pose means the child's local values must change: a world scale of 1 under
    // a parent of scale 2 needs a local scale of 0.5. Moving the parent by 10 along x then shifts
    // the child by exactly 10, since the offset between them is not scaled again.
    child->SetParent(parent, true);
    ExpectNear(child->position(), before);
    ExpectNear(child->lossyScale(), {1, 1, 1});
    parent->setPosition({20, 0, 0});
    ExpectNear(child->position(), before + Vec3(10, 0, 0));
}

TEST_F(TransformTest, ReparentKeepingLocalValues) {
    child->SetParent(parent, false);
    ExpectNear(child->localPosition(), {0, 1, 5});
    // Local (0,1,5) scaled by 2 and turned 90 degrees: +Z becomes +X.
    ExpectNear(child->position(), {10 + 10, 2, 0});
}

TEST_F(TransformTest, FindByPathAndWorldSetters) {
    child->SetParent(parent);
    // Renamed after parenting, so both lookups below must go by the current name and not by the
    // one given at creation.
    child->gameObject().setName("seat");
    EXPECT_EQ(parent->Find("seat"), child);
    EXPECT_EQ(engine.world().Find("parent/seat"), &child->gameObject());
    child->setPosition({1, 2, 3});
    ExpectNear(child->position(), {1, 2, 3});
    ExpectNear(parent->InverseTransformPoint(parent->TransformPoint({1, 2, 3})), {1, 2, 3});
}

TEST_F(TransformTest, ReparentingUnderOwnDescendantIsRefused) {
    child->SetParent(parent);
    // The parent is already above the child, so accepting this would close a cycle. The refusal
    // leaves the parent at the root.
    parent->SetParent(child);
    EXPECT_EQ(parent->parent(), nullptr);
}

}  // namespace
}  // namespace busline::test

namespace busline::test {
namespace {

// Mirrors (physics, rendering) skip whatever stood still: any move above an
// object must show in its version, and nothing else may.
TEST_F(TransformTest, HierarchyVersionGrowsWithEveryMoveAboveAndOnlyThen) {
    child->SetParent(parent);
    Transform& grandchild = engine.world().Create("grandchild", child).transform();
    Transform& bystander = engine.world().Create("bystander").transform();
    const auto still = bystander.hierarchyVersion();

    auto before = grandchild.hierarchyVersion();
    parent->setLocalPosition({0, 0, 1});
    EXPECT_GT(grandchild.hierarchyVersion(), before);
    before = grandchild.hierarchyVersion();
    child->setLocalScale({3, 3, 3});
    EXPECT_GT(grandchild.hierarchyVersion(), before);
    // Versions spread downwards only: the grandchild's own move must not reach its parent's
    // parent.
    const auto parentVersion = parent->hierarchyVersion();
    grandchild.setLocalPosition({1, 0, 0});
    EXPECT_EQ(parent->hierarchyVersion(), parentVersion) << "a child's move leaves its parent alone";

    // Read again because the grandchild's own move may have raised its version, and that rise
    // would otherwise satisfy the check on detaching.
    before = grandchild.hierarchyVersion();
    child->SetParent(nullptr);
    EXPECT_GT(grandchild.hierarchyVersion(), before);
    EXPECT_EQ(bystander.hierarchyVersion(), still);
}

}  // namespace
}  // namespace busline::test
