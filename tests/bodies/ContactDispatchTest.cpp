/*
 * Checks that contacts found by the physics step reach the components on the objects involved, and
 * that poses agree between bodies and transforms. Tests place zones and crates over a shared
 * ground, attach a ContactLog where callbacks matter, tick the engine and then count the logged
 * entries. A log has to be attached before the ticks in which its contact begins, or the enter
 * event is missed. Later tests cover kinematic bodies, moved static colliders, child colliders and
 * ray queries.
 */
#include <gtest/gtest.h>

#include "bodies/BodiesTypes.h"
#include "bodies/Collision.h"
#include "bodies/Colliders.h"
#include "bodies/Physics.h"
#include "bodies/PhysicsSystem.h"
#include "bodies/Rigidbody.h"
#include "core/Engine.h"

namespace busline::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Writes down every contact callback its object receives.
class ContactLog : public Component {
public:
    std::vector<std::string> entries;
    std::function<void(Collider&)> onTriggerEnter;

    void OnTriggerEnter(Collider& other) override {
        // The entry is written before the hook runs, because a hook may destroy this very object
        // and its members must not be touched afterwards.
        Add("TriggerEnter", other);
        if (onTriggerEnter) onTriggerEnter(other);
    }
    void OnTriggerExit(Collider& other) override { Add("TriggerExit", other); }
    void OnCollisionEnter(const Collision& c) override {
        Add("CollisionEnter", *c.collider);
        // Each new collision overwrites this, so it holds the latest impact only.
        lastImpactSpeed = glm::length(c.relativeVelocity);
    }
    void OnCollisionExit(const Collision& c) override { Add("CollisionExit", *c.collider); }
    int Count(const std::string& what) const { return static_cast<int>(std::count(entries.begin(), entries.end(), what)); }
    float lastImpactSpeed = 0.0f;

private:
    // Entries read like "TriggerEnter:crate", the event and then the other object's name. Count
    // compares whole strings, so objects in one test need distinct names.
    void Add(const std::string& what, Collider& other) { entries.push_back(what + ":" + other.gameObject().name()); }
};

class ContactDispatchTest : public ::testing::Test {
protected:
    ContactDispatchTest() : engine({.echoLog = false}) {
        RegisterBodiesTypes(engine.types());
        ground = &engine.world().Create("ground");
        // A height of 1 centred at -0.5 puts the top face at y = 0, so a crate of side 1 rests
        // with its centre at 0.5.
        ground->transform().setPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>().size = {100, 1, 100};
    }

    GameObject& Zone(const std::string& name, Vec3 at, Vec3 size) {
        GameObject& o = engine.world().Create(name);
        o.transform().setPosition(at);
        auto& box = o.AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = size;
        // Re-add with the authored values (the first add used the defaults).
        box.setEnabled(false);
        box.setEnabled(true);
        return o;
    }
    GameObject& Crate(const std::string& name, Vec3 at) {
        // Built outside the world and adopted whole, so the body enters with its position,
        // collider and mass already set.
        auto owned = std::make_unique<GameObject>(name);
        owned->transform().setPosition(at);
        owned->AddComponent<BoxCollider>();
        owned->AddComponent<Rigidbody>().mass = 100.0f;
        // Taken before the pointer is moved away. It stays valid because moving a unique_ptr does
        // not move the object it owns.
        GameObject& o = *owned;
        std::vector<std::unique_ptr<GameObject>> tree;
        tree.push_back(std::move(owned));
        engine.world().Adopt(std::move(tree));
        return o;
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame count, as the cast alone would drop a frame
        // whenever the product falls just short of a whole number.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) engine.Tick(kFrame);
    }

    Engine engine;
    GameObject* ground = nullptr;
};

TEST_F(ContactDispatchTest, TriggerEnterAndExitReachBothSides) {
    GameObject& zone = Zone("zone", {0, 1, 0}, {4, 2, 4});
    auto& zoneLog = zone.AddComponent<ContactLog>();
    GameObject& crate = Crate("crate", {0, 0.5f, 0});
    auto& crateLog = crate.AddComponent<ContactLog>();
    Run(0.2f);
    EXPECT_EQ(zoneLog.Count("TriggerEnter:crate"), 1);
    EXPECT_EQ(crateLog.Count("TriggerEnter:zone"), 1);
    // The zone reaches only to x = 2, so x = 20 is well clear of it.
    crate.GetComponent<Rigidbody>()->SetPose({20, 0.5f, 0}, Quat(1, 0, 0, 0));
    Run(0.1f);
    EXPECT_EQ(zoneLog.Count("TriggerExit:crate"), 1);
    EXPECT_EQ(crateLog.Count("TriggerExit:zone"), 1);
}

TEST_F(ContactDispatchTest, DeactivatedTriggerGivesTheBodyAnExit) {
    GameObject& zone = Zone("zone", {0, 1, 0}, {4, 2, 4});
    GameObject& crate = Crate("crate", {0, 0.5f, 0});
    auto& crateLog = crate.AddComponent<ContactLog>();
    Run(0.2f);
    // The overlap ends without the crate moving, yet the crate must still get its exit.
    zone.SetActive(false);
    Run(0.1f);
    EXPECT_EQ(crateLog.Count("TriggerExit:zone"), 1);
}

TEST_F(ContactDispatchTest, DestroyDuringDispatchIsSafe) {
    GameObject& zone = Zone("zone", {0, 1, 0}, {4, 2, 4});
    auto& zoneLog = zone.AddComponent<ContactLog>();
    // Both crates start inside the zone, which spans x -2 to 2, so both arrivals can fall in the
    // same step.
    Crate("a", {-1, 0.5f, 0});
    Crate("b", {1, 0.5f, 0});
    // The first arrival removes the zone at once; the second must not reach it.
    zoneLog.onTriggerEnter = [this, &zone](Collider&) { engine.world().DestroyImmediate(zone); };
    Run(0.5f);
    EXPECT_EQ(engine.world().Find("zone"), nullptr);
}

TEST_F(ContactDispatchTest, CollisionReportsImpactSpeed) {
    GameObject& crate = Crate("crate", {0, 5, 0});
    auto& log = crate.AddComponent<ContactLog>();
    // A fall of 4.5 m takes about 0.96 s, which leaves half a second to settle before the height
    // is checked.
    Run(1.5f);
    // Exactly one entry: lying on the ground must not report the collision again.
    EXPECT_EQ(log.Count("CollisionEnter:ground"), 1);
    // Dropped from about 4.5 m: close to sqrt(2 g h).
    EXPECT_NEAR(log.lastImpactSpeed, std::sqrt(2.0f * 9.81f * 4.5f), 1.5f);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f) << "the transform follows the body";
}

TEST_F(ContactDispatchTest, KinematicBodyHoldsItsPoseWhilePushed) {
    GameObject& wall = Crate("wall", {0, 0.5f, 0});
    wall.GetComponent<Rigidbody>()->setKinematic(true);
    const Vec3 held = wall.transform().position();
    GameObject& pusher = Crate("pusher", {-3, 0.5f, 0});
    for (int i = 0; i < 600; ++i) {
        // The force is applied anew before every tick. 5000 N on 100 kg is 50 m/s² before
        // friction, so the pusher soon crosses the 2 m gap and presses on the wall for the rest of
        // the ten seconds.
        pusher.GetComponent<Rigidbody>()->AddForce({5000, 0, 0});
        engine.Tick(kFrame);
    }
    // Compared exactly, so even a tiny drift of the kinematic body fails.
    EXPECT_EQ(wall.transform().position(), held);
}

TEST_F(ContactDispatchTest, MovingAStaticColliderMovesItsTrigger) {
    GameObject& zone = Zone("zone", {30, 1, 0}, {4, 2, 4});
    auto& zoneLog = zone.AddComponent<ContactLog>();
    Crate("crate", {0, 0.5f, 0});
    Run(0.2f);
    EXPECT_EQ(zoneLog.Count("TriggerEnter:crate"), 0);
    // The zone has no body and the crate stays where it is, so the enter can come only from the
    // collider following its transform.
    zone.transform().setPosition({0, 1, 0});
    Run(0.2f);
    EXPECT_EQ(zoneLog.Count("TriggerEnter:crate"), 1);
}

TEST_F(ContactDispatchTest, ChildCollidersBelongToTheBody) {
    GameObject& crate = Crate("crate", {0, 3, 0});
    GameObject& sensor = engine.world().Create("sensor", &crate.transform());
    auto& trigger = sensor.AddComponent<BoxCollider>();
    trigger.isTrigger = true;
    // Holds before any step has run: a collider without a body of its own belongs to the one on
    // its parent.
    EXPECT_EQ(trigger.attachedRigidbody(), crate.GetComponent<Rigidbody>());
    Run(1.0f);
    // The sensor has no offset from the crate, so it ends at the crate's resting height. As a
    // trigger it does not hold the crate up.
    EXPECT_NEAR(sensor.transform().position().y, 0.5f, 0.05f);
}

TEST_F(ContactDispatchTest, RaycastFindsTheNearestCollider) {
    Crate("near", {0, 0.5f, 5});
    Crate("far", {0, 0.5f, 10});
    Run(0.1f);
    auto hit = Physics::Raycast({0, 0.5f, 0}, {0, 0, 1}, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), "near");
    // The ray meets the near face, half a metre before the centre: 5 - 0.5 = 4.5.
    EXPECT_NEAR(hit->distance, 4.5f, 0.05f);
    // The ray runs level at y = 0.5, above the ground, so the two crates are its only hits.
    EXPECT_EQ(Physics::RaycastAll({0, 0.5f, 0}, {0, 0, 1}, 100.0f).size(), 2u);
}

}  // namespace
}  // namespace busline::test
