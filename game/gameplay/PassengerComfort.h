#pragma once
#include <optional>
#include <vector>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"
#include "gameplay/ComfortMeter.h"

namespace busline {

class Animator;
class CarController;
class GameplayController;

// The passengers' comfort on each trip, from boarding to the drop-off: the
// ComfortMeter fed with the bus's motion every physics step while they are
// aboard, the doors opened while rolling, and how near the middle of the
// drop-off bay the bus stopped. The hub finishes the trip: the score goes on
// the level-complete screen and into the XP, and so the feelings icon.
class PassengerComfort : public Component {
public:
    Ref<GameplayController> gpController;

    void Start() override;
    void FixedUpdate() override;

    // The trip is over: scores it, adds its XP bonus or takes its penalty,
    // logs it. Nothing (and no XP) when no passengers rode.
    std::optional<int> FinishTrip();
    // The last finished trip's score and XP.
    std::optional<int> lastScore() const { return lastScore_; }
    int lastXp() const { return lastXp_; }
    const ComfortMeter& meter() const { return meter_; }

    static void Describe(TypeBuilder<PassengerComfort>& t);

private:
    bool PassengersAboard() const;
    void FindDoors(CarController& car);
    void WatchDoors(float speedKmh);
    void MeasureStop(CarController& car);

    ComfortSettings settings_;
    ComfortMeter meter_;
    bool aboard_ = false;
    bool wasFrozen_ = false;
    std::optional<Vec3> lastPosition_;  // the last step's, unfrozen
    float lastKmh_ = 0.0f;              // the last step's speed, unfrozen
    float caughtAtKmh_ = 0.0f;          // the speed the bus had when the stop froze it
    Ref<CarController> doorsOf_;
    std::vector<Ref<Animator>> doors_;
    std::vector<bool> doorWasOpen_;
    std::optional<int> lastScore_;
    int lastXp_ = 0;
};

}  // namespace busline
