#include <gtest/gtest.h>

#include <memory>

#include "GameTypes.h"
#include "bodies/Colliders.h"
#include "bodies/Physics.h"
#include "core/Engine.h"
#include "roads/RoadNetwork.h"
#include "roads/RoadProximity.h"
#include "services/ServiceBay.h"

namespace busline::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kBusHalfWidth = 1.275f;

// The shipped gameplay scene, loaded once: the bays as the city places them.
class CityBays : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine_ = std::make_unique<Engine>(EngineConfig{.assetsDir = BUSLINE_ASSETS_DIR, .echoLog = false});
        RegisterGameTypes(engine_->types());
        ASSERT_TRUE(engine_->scenes().LoadSceneNow("Gameplay"));
        engine_->Tick(kFrame);
    }
    static void TearDownTestSuite() { engine_.reset(); }

    static std::vector<ServiceBay*> Bays() { return engine_->world().FindObjectsOfType<ServiceBay>(); }
    static RoadNetwork& Roads() { return *engine_->world().FindObjectOfType<RoadNetwork>(); }

    static std::unique_ptr<Engine> engine_;
};
std::unique_ptr<Engine> CityBays::engine_;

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

}  // namespace
}  // namespace busline::test
