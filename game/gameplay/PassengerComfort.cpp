#include "gameplay/PassengerComfort.h"

#include "anim/Animator.h"
#include "anim/AnimatorController.h"
#include "bodies/Rigidbody.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "gameplay/GameplayController.h"
#include "gameplay/InfoDisplay.h"
#include "gameplay/LevelInfo.h"
#include "gameplay/StopHandler.h"
#include "vehicle/CarController.h"

namespace busline {
namespace {

bool IsDoor(const Animator& animator) {
    const AnimatorController* controller = animator.controller();
    return controller && controller->FindParameter("DoorOpen") >= 0 && controller->FindParameter("DoorClose") >= 0;
}

}  // namespace

void PassengerComfort::Start() {
    if (!gpController) gpController = world().FindObjectOfType<GameplayController>();
    settings_ = ComfortSettings::Load(world().engine());
    meter_ = ComfortMeter(settings_);
}

bool PassengerComfort::PassengersAboard() const {
    // The hub arms the drop-off once boarding is done: "still to pick up" is false from then to the trip's end.
    const LevelInfo* level = gpController ? gpController->selectedLevelInfo() : nullptr;
    return level && !level->isPassengerPicked;
}

void PassengerComfort::FixedUpdate() {
    const bool aboard = PassengersAboard();
    if (aboard && !aboard_) meter_.Begin();
    aboard_ = aboard;
    CarController* car = gpController ? gpController->currentCar() : nullptr;
    if (!aboard_ || !car) return;
    if (car->frozen()) {
        if (!wasFrozen_) {
            MeasureStop(*car);
            // A stop takes the bus as parked after its seconds in the zone, rolling
            // or not, and opens the doors at once: if it was still rolling, the
            // passengers saw the doors open on a moving bus.
            caughtAtKmh_ = lastKmh_;
        }
        wasFrozen_ = true;
        lastPosition_.reset();
        meter_.Pause();
        WatchDoors(caughtAtKmh_);
        return;
    }
    wasFrozen_ = false;
    lastPosition_ = car->transform().position();
    lastKmh_ = car->absoluteSpeedKmh();
    WatchDoors(lastKmh_);
    const Rigidbody* body = car->gameObject().GetComponent<Rigidbody>();
    if (!body) return;
    const Transform& t = car->transform();
    meter_.Step(world().engine().clock().fixedDeltaTime(), body->velocity(), t.forward(), t.right());
}

void PassengerComfort::FindDoors(CarController& car) {
    doorsOf_ = &car;
    doors_.clear();
    doorWasOpen_.clear();
    for (Animator* animator : car.gameObject().GetComponentsInChildren<Animator>(true)) {
        if (IsDoor(*animator)) doors_.emplace_back(animator);
    }
    doorWasOpen_.assign(doors_.size(), false);
}

void PassengerComfort::WatchDoors(float speedKmh) {
    if (!doorsOf_ || doorsOf_.get() != gpController->currentCar()) FindDoors(*gpController->currentCar());
    for (std::size_t i = 0; i < doors_.size(); ++i) {
        const bool open = doors_[i] && doors_[i]->GetBool("DoorOpen") && !doors_[i]->GetBool("DoorClose");
        if (open && !doorWasOpen_[i] && speedKmh >= settings_.doorsMovingKmh) meter_.DoorOpenedWhileMoving();
        doorWasOpen_[i] = open;
    }
}

void PassengerComfort::MeasureStop(CarController& car) {
    // Where the bus stood before the stop lined it up in the bay. A stop near
    // the drop-off bay is the trip's stop; a service bay elsewhere is not.
    const LevelInfo* level = gpController->selectedLevelInfo();
    const auto* stop = level ? level->dropHandler<StopHandler>() : nullptr;
    const GameObject* bay = stop ? stop->ParkingZone() : nullptr;
    if (!bay) return;
    Vec3 off = (lastPosition_ ? *lastPosition_ : car.transform().position()) - bay->transform().position();
    off.y = 0.0f;
    const float metres = glm::length(off);
    if (metres <= settings_.stopSearchRadius) meter_.StoppedAt(metres);
}

std::optional<int> PassengerComfort::FinishTrip() {
    if (!aboard_ && !meter_.stopped()) return std::nullopt;
    aboard_ = false;
    lastScore_ = meter_.Score();
    lastXp_ = meter_.Xp();
    if (InfoDisplay* info = gpController ? gpController->info.get() : nullptr) {
        if (lastXp_ > 0) info->Add_Xp(lastXp_);
        if (lastXp_ < 0) info->Minus_Xp(-lastXp_);
    }
    world().engine().log().Info("comfort: " + std::to_string(*lastScore_) + "/100 (points lost: " + meter_.Describe() + "), " +
                                (lastXp_ >= 0 ? "+" : "") + std::to_string(lastXp_) + " XP");
    meter_.Begin();
    return lastScore_;
}

void PassengerComfort::Describe(TypeBuilder<PassengerComfort>& t) { t.Field("gpController", &PassengerComfort::gpController); }

}  // namespace busline
