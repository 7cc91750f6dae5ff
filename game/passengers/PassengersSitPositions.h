#pragma once
#include <vector>

#include "core/Component.h"
#include "core/GameObject.h"
#include "core/TypeRegistry.h"

namespace busline {

// The bus's passenger layout: boarding spots outside, seats inside, the
// passenger doors, the driver door and the container boarded passengers ride in.
class PassengersSitPositions : public Component {
public:
    std::vector<Ref<GameObject>> Positions;
    std::vector<Ref<GameObject>> SitPositions;
    std::vector<Ref<GameObject>> doors;
    Ref<GameObject> FrontDriverDoor;
    Ref<GameObject> ParentVehicle;

    void DoorOpen(int i);
    void DoorClose(int i);
    void DoorOpen();
    void DoorClose();
    void DriverDoorOpen();
    void DriverDoorClose();

    static void Describe(TypeBuilder<PassengersSitPositions>& t);
};

}  // namespace busline
