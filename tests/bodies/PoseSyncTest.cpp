#include <gtest/gtest.h>

#include "bodies/BodiesTypes.h"
#include "bodies/Colliders.h"
#include "bodies/Physics.h"
#include "bodies/Rigidbody.h"
#include "core/Engine.h"

namespace busline::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class PoseSyncTest : public ::testing::Test {
protected:
    PoseSyncTest() : engine({.echoLog = false}) { RegisterBodiesTypes(engine.types()); }

    // A box up in the air, alone on its object or on a child of `holder`.
    GameObject& Box(const std::string& name, Transform* holder = nullptr) {
        GameObject& o = engine.world().Create(name, holder);
        o.AddComponent<BoxCollider>();
        return o;
    }
    // The name of what a ray straight down at x meets, "" for nothing.
    std::string Below(float x) {
        auto hit = Physics::Raycast({x, 20.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 40.0f);
        return hit ? hit->collider->gameObject().name() : "";
    }

    Engine engine;
};

enum class Holder { None, StaticParent, KinematicBody, DynamicBody };

struct MoveCase {
    const char* what;
    Holder holder;
    bool moveParent;  // move the parent rather than the box's own object
};

// Whatever moves a transform, directly or from above, the world follows at the
// next step, and keeps following later moves (a free static collider turns
// kinematic on its first move).
TEST_F(PoseSyncTest, MovedTransformsReachTheWorldAtTheNextStep) {
    const MoveCase cases[] = {
        {"free static collider", Holder::None, false},
        {"free static collider under a moving parent", Holder::StaticParent, true},
        {"kinematic body", Holder::KinematicBody, false},
        {"kinematic body under a moving parent", Holder::KinematicBody, true},
        {"dynamic body put somewhere", Holder::DynamicBody, false},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& parent = engine.world().Create(std::string("parent ") + c.what);
        parent.transform().setPosition({0.0f, 5.0f, 0.0f});
        GameObject& box = Box(c.what, &parent.transform());
        if (c.holder == Holder::KinematicBody || c.holder == Holder::DynamicBody) {
            auto& rb = box.AddComponent<Rigidbody>();
            rb.setKinematic(c.holder == Holder::KinematicBody);
        }
        Transform& mover = c.moveParent ? parent.transform() : box.transform();
        engine.Tick(kFrame);
        EXPECT_EQ(Below(0.0f), c.what);
        for (const float x : {10.0f, 20.0f}) {
            mover.setPosition({x, 5.0f, 0.0f});
            engine.Tick(kFrame);
            EXPECT_EQ(Below(x), c.what) << "at x " << x;
            EXPECT_EQ(Below(x - 10.0f), "") << "left behind at x " << x - 10.0f;
        }
        engine.world().DestroyImmediate(parent);
    }
}

// A transform that moved and then left the world before the step is dropped,
// and one put back later stands where its transform is.
TEST_F(PoseSyncTest, MoversThatLeaveBeforeTheStepAreDropped) {
    GameObject& gone = Box("gone");
    GameObject& back = Box("back");
    back.transform().setPosition({30.0f, 0.0f, 0.0f});
    back.AddComponent<Rigidbody>().setKinematic(true);
    engine.Tick(kFrame);

    gone.transform().setPosition({10.0f, 0.0f, 0.0f});
    engine.world().DestroyImmediate(gone);
    back.transform().setPosition({40.0f, 0.0f, 0.0f});
    back.GetComponent<Rigidbody>()->setEnabled(false);
    engine.Tick(kFrame);
    EXPECT_EQ(Below(10.0f), "");
    EXPECT_EQ(Below(40.0f), "back") << "its collider stands alone while the body is off";

    back.transform().setPosition({50.0f, 0.0f, 0.0f});
    back.GetComponent<Rigidbody>()->setEnabled(true);
    engine.Tick(kFrame);
    EXPECT_EQ(Below(50.0f), "back");
    EXPECT_EQ(Below(40.0f), "");
}

}  // namespace
}  // namespace busline::test
