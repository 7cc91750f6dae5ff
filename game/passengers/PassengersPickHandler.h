#pragma once
#include "core/Component.h"
#include "core/GameObject.h"
#include "core/TypeRegistry.h"
#include "gameplay/StopHandler.h"

namespace busline {

class GameplayController;
class MoveCharacter;
class RandomCharactersController;

// Boarding at a level's pick-up stop: sends the riders to the bus, runs each
// one's door sequence and, when the last is seated, sends the bus on to the
// drop-off stop with the countdown running.
class PassengersPickHandler : public Component, public StopHandler {
public:
    Ref<GameplayController> gpController;
    Ref<RandomCharactersController> passengers;
    Ref<GameObject> ParkingController_Pick;
    int DoorIndex = 0;
    int currentPassenger = 0;

    void Awake() override;
    void OnEnable() override;

    // The hub hands over the level's roster and arms this stop's zone.
    void SetPassengers(GameObject* roster) override;
    GameObject* ParkingZone() const override { return ParkingController_Pick.get(); }

    void MoveCharacter();
    void DoorClose();

    int seatedCount() const { return count; }

    static void Describe(TypeBuilder<PassengersPickHandler>& t);

private:
    void OpenDoorAnim();
    void CloseDoorAnim();
    void SittingAnim();
    void CompleteBoarding();
    void SeatEveryone();
    void RevealDropOff();
    // Length of the state the current passenger's animator plays now.
    float CurrentAnimationLength() const;
    busline::MoveCharacter* Walker(int slot) const;
    int SlotCount() const;
    void Log(const std::string& text, int value) const;

    int count = 0;
};

}  // namespace busline
