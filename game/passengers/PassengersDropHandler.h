#pragma once
#include <vector>

#include "core/Component.h"
#include "core/GameObject.h"
#include "core/TypeRegistry.h"
#include "gameplay/StopHandler.h"

namespace busline {

class GameplayController;
class RandomCharactersController;

// Alighting at a level's drop-off stop: lets the riders out, pays the trip's
// reward when the last is out, closes the trip and opens the level-complete
// screen, whose Next starts the next level where the bus stands.
class PassengersDropHandler : public Component, public StopHandler {
public:
    std::vector<Ref<GameObject>> DropPositions;
    Ref<GameplayController> gpController;
    Ref<RandomCharactersController> passengers;
    Ref<GameObject> ParkingController_Drop;

    void OnEnable() override;

    // The hub hands over the level's roster and arms this stop's zone.
    void SetPassengers(GameObject* roster) override;
    GameObject* ParkingZone() const override { return ParkingController_Drop.get(); }

    void DoorOpen();
    void DoorClose();

    static void Describe(TypeBuilder<PassengersDropHandler>& t);

private:
    void MovePassengersToDestination();
    void GameComplete();
    void ShowBlackOut();
    int SlotCount() const;

    bool firstEnableDone_ = false;
};

}  // namespace busline
