#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "../GameplaySceneTest.h"
#include "anim/Animator.h"
#include "bodies/Colliders.h"
#include "bodies/Physics.h"
#include "core/Engine.h"
#include "roads/RoadNetwork.h"
#include "roads/RoadProximity.h"
#include "services/BarrierController.h"
#include "services/GarageController.h"
#include "services/HideObjectOnTrigger.h"
#include "services/ServiceBay.h"
#include "services/VehicleWashService.h"

namespace busline::test {
namespace {

constexpr float kBusHalfWidth = 1.275f;

// The bays as the city places them.
class CityBays : public GameplaySceneTest {
protected:
    static std::vector<ServiceBay*> Bays() { return world().FindObjectsOfType<ServiceBay>(); }
    static RoadNetwork& Roads() { return *world().FindObjectOfType<RoadNetwork>(); }
};

TEST_F(CityBays, EachKindOfBayIsInTheCityWithItsWayInAndOut) {
    const auto bays = Bays();
    ASSERT_EQ(bays.size(), 4u);
    for (ServiceBay* bay : bays) {
        SCOPED_TRACE(bay->gameObject().name());
        ASSERT_GE(bay->WayIn.size(), 3u);
        ASSERT_GE(bay->WayOut.size(), 3u);
        // The way in starts on a lane and the way out ends on one, heading the way the lane runs.
        const std::size_t last = bay->WayOut.size() - 1;
        for (const auto& [from, to] : {std::pair{bay->WayIn[0], bay->WayIn[1]}, std::pair{bay->WayOut[last - 1], bay->WayOut[last]}}) {
            const Vec3 end = from == bay->WayIn[0] ? from->position() : to->position();
            const LanePoint lane = Roads().NearestLanePoint(end);
            EXPECT_LT(glm::distance(lane.position, end), 0.3f);
            EXPECT_GT(glm::dot(glm::normalize(to->position() - from->position()), lane.direction), 0.95f);
        }
        // No step a follower would read as a hairpin, none long enough to cut a corner.
        for (const auto* way : {&bay->WayIn, &bay->WayOut})
            for (std::size_t i = 1; i < way->size(); ++i) {
                const float step = glm::distance((*way)[i - 1]->position(), (*way)[i]->position());
                EXPECT_GT(step, 1.5f);
                EXPECT_LT(step, 8.0f);
            }
    }
}

// Every part of `object` (the pieces that are drawn: its leaves) stands
// within `reach` metres of `centre`, on the ground plan.
void ExpectAllNear(const Transform& object, const Vec3& centre, float reach) {
    for (const Transform* child : object.children()) ExpectAllNear(*child, centre, reach);
    if (!object.children().empty()) return;
    const Vec3 d = object.position() - centre;
    EXPECT_LT(glm::length(Vec2(d.x, d.z)), reach) << object.gameObject().name();
}

TEST_F(CityBays, TheMarkingsAndTheWashStandRoundTheBusInTheBay) {
    for (ServiceBay* bay : Bays()) {
        SCOPED_TRACE(bay->gameObject().name());
        ASSERT_TRUE(bay->parkingComponents);
        ExpectAllNear(bay->parkingComponents->transform(), bay->transform().position(), 8.0f);
        if (auto* wash = dynamic_cast<VehicleWashService*>(bay)) {
            ASSERT_TRUE(wash->WashParticles);
            ExpectAllNear(wash->WashParticles->transform(), bay->transform().position(), 8.0f);
        }
    }
}

TEST_F(CityBays, ABusPassingInTheKerbLaneNeverTouchesABay) {
    const RoadProximity proximity(*Roads().layout());
    for (ServiceBay* bay : Bays()) {
        SCOPED_TRACE(bay->gameObject().name());
        const auto* trigger = bay->gameObject().GetComponent<BoxCollider>();
        ASSERT_NE(trigger, nullptr);
        ASSERT_TRUE(trigger->isTrigger);
        const Transform& t = bay->transform();
        // The trigger's side nearest the road lies past the asphalt's edge...
        const Vec3 inner = t.position() - t.right() * (0.5f * trigger->size.x);
        EXPECT_GT(proximity.Clearance(inner), 0.2f);
        // ...while a bus in the kerb lane keeps inside it.
        const LanePoint lane = Roads().NearestLanePoint(bay->WayIn.front()->position());
        EXPECT_LT(proximity.Clearance(lane.position + Vec3(lane.direction.z, 0.0f, -lane.direction.x) * kBusHalfWidth), -0.2f);
    }
}

TEST_F(CityBays, ThePullInIsPavedLevelWithTheRoadWithNoKerbInTheWay) {
    for (ServiceBay* bay : Bays()) {
        SCOPED_TRACE(bay->gameObject().name());
        // Down onto the bus's spot and along the way in: the ground is there, at road level.
        for (const auto& point : bay->WayIn) {
            const auto hit = Physics::Raycast(point->position() + Vec3(0, 5, 0), {0, -1, 0}, 10.0f);
            ASSERT_TRUE(hit);
            EXPECT_NEAR(hit->point.y, 0.0f, 0.02f) << hit->collider->gameObject().name();
        }
        // Low across from the kerb lane to the spot: nothing a wheel would climb.
        const Vec3 spot = bay->transform().position();
        const Vec3 from = spot - bay->transform().right() * 4.0f + Vec3(0, 0.1f - spot.y, 0);
        const auto kerb = Physics::Raycast(from, bay->transform().right(), 4.0f);
        EXPECT_FALSE(kerb) << kerb->collider->gameObject().name();
    }
}

bool Inside(const BoxCollider& box, const Vec3& point) {
    const Vec3 local = box.transform().InverseTransformPoint(point) - box.center;
    const Vec3 half = 0.5f * box.size;
    return std::abs(local.x) <= half.x && std::abs(local.z) <= half.z;
}

// The gate that opens for a bus turning in to `bay`: the component, on the
// approach volume whose trigger covers some of the bay's way in.
template <class Gate>
Gate* GateOf(World& world, const ServiceBay& bay) {
    for (Gate* gate : world.FindObjectsOfType<Gate>()) {
        const auto* box = gate->gameObject().template GetComponent<BoxCollider>();
        if (box && Inside(*box, bay.WayIn.back()->position())) return gate;
    }
    return nullptr;
}

TEST_F(CityBays, TheWayInOpensForTheBusAndClosesBehindItClearOfTheLane) {
    const RoadProximity proximity(*Roads().layout());
    for (ServiceBay* bay : Bays()) {
        const std::string& name = bay->gameObject().name();
        SCOPED_TRACE(name);
        auto* barrier = GateOf<BarrierController>(engine_->world(), *bay);
        auto* cones = GateOf<HideObjectOnTrigger>(engine_->world(), *bay);
        const bool armed = name.rfind("Fuel station", 0) == 0 || name.rfind("Garage", 0) == 0;
        ASSERT_EQ(barrier != nullptr, armed);
        ASSERT_EQ(cones != nullptr, !armed);
        Component& gate = armed ? static_cast<Component&>(*barrier) : static_cast<Component&>(*cones);
        if (armed) {
            ASSERT_TRUE(barrier->Barrier && barrier->Barrier->GetComponent<Animator>());
        } else {
            ASSERT_TRUE(cones->ObjectToHide && cones->ObjectToHide->activeSelf());
        }
        EXPECT_EQ(GateOf<GarageController>(engine_->world(), *bay) != nullptr, name.rfind("Garage", 0) == 0);
        const auto& box = *gate.gameObject().GetComponent<BoxCollider>();
        ASSERT_TRUE(box.isTrigger);
        // Met on the way in, left by a bus parked in the bay: the arm drops behind it.
        int covered = 0;
        for (const auto& point : bay->WayIn) covered += Inside(box, point->position()) ? 1 : 0;
        EXPECT_GE(covered, 3);
        EXPECT_FALSE(Inside(box, bay->transform().position() - bay->transform().forward() * 6.5f)) << "the tail of a parked bus";
        // A bus going by in the kerb lane never opens it.
        const Vec3 inner = box.transform().position() - box.transform().right() * (0.5f * box.size.x);
        EXPECT_GT(proximity.Clearance(inner), 0.1f);
        // Above the paving and the kerbs, so only what drives in counts.
        EXPECT_GT(box.transform().position().y - 0.5f * box.size.y, 0.3f);
    }
}

TEST_F(CityBays, TheGarageDoorRollsUpIntoItsHeaderWhenTheBusArrives) {
    auto garages = engine_->world().FindObjectsOfType<GarageController>();
    ASSERT_EQ(garages.size(), 1u);
    Animator& shutter = *garages.front()->Shutter;
    ASSERT_FALSE(shutter.enabled()) << "shut until a bus comes";
    Transform* bottom = shutter.transform().Find("Slat 1");
    Transform* top = shutter.transform().Find("Slat 10");
    ASSERT_TRUE(bottom && top);
    const float shutAt = bottom->localPosition().y;
    GameObject& bus = engine_->world().Create("Bus");
    bus.setTag("Player");
    garages.front()->OnTriggerEnter(bus.AddComponent<BoxCollider>());
    for (int i = 0; i < 5 * 60; ++i) engine_->Tick(kFrame);
    // Every slat is up in the header, out of the doorway.
    EXPECT_NEAR(bottom->localPosition().y, shutAt + 5.25f, 0.01f);
    EXPECT_NEAR(top->localPosition().y, bottom->localPosition().y, 0.01f);
}

}  // namespace
}  // namespace busline::test
