#pragma once
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"

namespace busline {

class GameplayController;
class ParkingController;
class TutorialManager;

// Tells the tutorial when the player has done what its active step asks,
// by watching the trip: Events names, per step, the moment that completes
// it ("AtDoor", "DoorOpened", "Seated", "EngineStarted", "AtStop",
// "Parked", "Boarded", "AtDropOff", "DroppedOff").
class TutorialEvents : public Component {
public:
    Ref<TutorialManager> tutorial;
    std::vector<std::string> Events;

    void Start() override;
    void Update() override;

    // Whether `event` has happened in the trip as it stands now.
    bool Happened(const std::string& event) const;

    static void Describe(TypeBuilder<TutorialEvents>& t);

private:
    ParkingController* PickZone() const;
    GameObject* DropZone() const;

    Ref<GameplayController> hub_;
    int startLevel_ = 0;
};

}  // namespace busline
