#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "GameTypes.h"
#include "autopilot/Autopilot.h"
#include "bodies/Rigidbody.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "gameplay/GameplayController.h"
#include "gameplay/PassengerComfort.h"
#include "hud/InputAxes.h"
#include "passengers/ParkingController.h"
#include "passengers/PassengersDropHandler.h"
#include "vehicle/CarController.h"
#include "vehicle/DrivingControls.h"

namespace busline::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The shipped gameplay scene with the first level's passengers aboard: the
// autopilot plays up to the drive to the drop-off, then hands the bus to the
// player's controls, 30 m short of the drop-off bay.
class ComfortInPlay {
public:
    ComfortInPlay() {
        engine_ = std::make_unique<Engine>(EngineConfig{.assetsDir = BUSLINE_ASSETS_DIR, .echoLog = false});
        RegisterGameTypes(engine_->types());
        if (!engine_->scenes().LoadSceneNow("Gameplay")) return;
        engine_->Tick(kFrame);
        World& world = engine_->world();
        hub_ = world.FindObjectOfType<GameplayController>();
        comfort_ = world.FindObjectOfType<PassengerComfort>();
        auto& pilot = world.Create("Autopilot").AddComponent<Autopilot>();
        pilot.levels = 5;
        for (int i = 0; i < 60 * 300 && pilot.phase().rfind("driving to Drop-off", 0) != 0; ++i) engine_->Tick(kFrame);
        if (pilot.phase().rfind("driving to Drop-off", 0) != 0) return;
        pilot.setEnabled(false);
        for (auto* input : world.FindObjectsOfType<DrivingControls>(true)) input->setEnabled(true);
        zone_ = hub_->selectedLevelInfo()->dropHandler()->ParkingController_Drop.get();
        const auto* parking = zone_->GetComponent<ParkingController>();
        const Transform& bay = *parking->VehicleStopPosition[static_cast<std::size_t>(hub_->selectedVehicle)];
        bayForward_ = bay.forward();
        bayMiddle_ = bay.position();
        car().controls = {};
        body().SetPose(bay.position() - bayForward_ * 30.0f + Vec3(0.0f, 0.2f, 0.0f), bay.rotation());
        body().setVelocity(Vec3(0.0f));
        ready_ = true;
    }

    bool ready() const { return ready_; }
    CarController& car() { return *hub_->currentCar(); }
    Rigidbody& body() { return *car().gameObject().GetComponent<Rigidbody>(); }
    const ComfortMeter& meter() const { return comfort_->meter(); }
    // Metres the bus's middle has still to go to the bay's middle.
    float ToBay() { return glm::dot(bayMiddle_ - car().transform().position(), bayForward_); }

    // Drives by the keyboard's axis and brake until the stop takes the bus (true) or `seconds` pass.
    bool Drive(const std::function<void(InputAxes&)>& keys, float seconds) {
        InputAxes& axes = InputAxes::Of(*engine_);
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            keys(axes);
            engine_->Tick(kFrame);
            if (car().frozen()) {
                axes.SetAxis("Vertical", 0.0f);
                axes.SetButton("Brake", false);
                for (int k = 0; k < 60; ++k) engine_->Tick(kFrame);  // the doors swing open
                return true;
            }
        }
        return false;
    }

private:
    std::unique_ptr<Engine> engine_;
    GameplayController* hub_ = nullptr;
    PassengerComfort* comfort_ = nullptr;
    GameObject* zone_ = nullptr;
    Vec3 bayForward_{0.0f}, bayMiddle_{0.0f};
    bool ready_ = false;
};

// The player drives up to the drop-off: rolling through its bay at walking
// pace, the stop takes the bus and opens the doors while it still moves,
// which the passengers feel; stopped in the bay first, the doors cost nothing.
TEST(ComfortInPlay, DoorsOpeningOnARollingBusCostComfort) {
    struct Row {
        const char* how;
        bool stopsInTheBay;
        bool doorsCost;
    };
    for (const Row& row : {Row{"rolling through at walking pace", false, true}, Row{"stopped in the bay", true, false}}) {
        SCOPED_TRACE(row.how);
        ComfortInPlay play;
        ASSERT_TRUE(play.ready());
        const bool stopped = play.Drive(
            [&](InputAxes& axes) {
                const float kmh = play.car().speedKmh();
                const bool brake = row.stopsInTheBay && play.ToBay() < 9.0f;  // short of the middle: stopped before the stop takes it
                axes.SetButton("Brake", brake);
                axes.SetAxis("Vertical", !brake && kmh < 6.0f ? 0.5f : 0.0f);
            },
            60.0f);
        ASSERT_TRUE(stopped) << "the stop never took the bus";
        EXPECT_EQ(play.meter().costs().doors > 0.0f, row.doorsCost) << play.meter().Describe();
    }
}

}  // namespace
}  // namespace busline::test
