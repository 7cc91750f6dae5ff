#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameTypes.h"
#include "core/Engine.h"
#include "core/Transform.h"
#include "core/World.h"
#include "gameplay/GameplayController.h"
#include "gameplay/LevelInfo.h"
#include "gameplay/StopHandler.h"
#include "passengers/ParkingController.h"
#include "vehicle/CarController.h"

namespace busline::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The shipped gameplay scene and bus: the pick-up stop lines the bus up at
// its own pose (far from where it stood) and freezes it for boarding. The
// drawn wheels must go with the body, not stay standing on the road.
TEST(StopWheels, TheWheelsStayInTheArchesOfTheBusTheStopPutsAndFreezes) {
    auto engine = std::make_unique<Engine>(EngineConfig{.assetsDir = BUSLINE_ASSETS_DIR, .echoLog = false});
    RegisterGameTypes(engine->types());
    ASSERT_TRUE(engine->scenes().LoadSceneNow("Gameplay"));
    for (int i = 0; i < 60; ++i) engine->Tick(kFrame);

    auto* hub = engine->world().FindObjectOfType<GameplayController>();
    ASSERT_NE(hub, nullptr);
    CarController* car = hub->currentCar();
    ASSERT_NE(car, nullptr);
    ASSERT_FALSE(car->wheelVisuals.empty());
    auto local = [&](const Transform& wheel) {
        const Transform& bus = car->transform();
        return glm::inverse(bus.rotation()) * (wheel.position() - bus.position());
    };
    std::vector<Vec3> atRest;
    for (const auto& wheel : car->wheelVisuals) atRest.push_back(local(*wheel));

    LevelInfo* level = hub->selectedLevelInfo();
    ASSERT_NE(level, nullptr);
    auto* stop = level->passengersPickController ? level->passengersPickController->GetComponent<StopHandler>() : nullptr;
    ASSERT_NE(stop, nullptr);
    GameObject* zone = stop->ParkingZone();
    ASSERT_NE(zone, nullptr);
    auto* parking = zone->GetComponent<ParkingController>();
    ASSERT_NE(parking, nullptr);
    // As taking the seat does: the level's stops come out, then the objective is answered.
    hub->InitializeLevels();
    for (int i = 0; i < 90; ++i) engine->Tick(kFrame);
    hub->Ok_Objective();
    ASSERT_TRUE(zone->activeInHierarchy()) << "the pick-up zone is armed";
    const Vec3 before = car->transform().position();
    parking->StartTimer();
    for (int i = 0; i < 6 * 60 && glm::distance(car->transform().position(), before) < 1.0f; ++i) engine->Tick(kFrame);
    ASSERT_GT(glm::distance(car->transform().position(), before), 5.0f) << "the stop did not put the bus at its pose";
    ASSERT_TRUE(car->frozen());

    for (int frame = 0; frame < 60; ++frame) {
        engine->Tick(kFrame);
        for (std::size_t i = 0; i < atRest.size(); ++i)
            ASSERT_LT(glm::length(local(*car->wheelVisuals[i]) - atRest[i]), 0.1f) << "wheel " << i << ", frame " << frame;
    }
}

}  // namespace
}  // namespace busline::test
