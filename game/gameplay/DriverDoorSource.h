#pragma once

namespace busline {

class GameObject;

// Implemented by the bus's seat layout (next to Component) so the hub can time
// the hand-over to driving by the driver door's animation without depending
// on the passengers library. The door is opened and closed by the operations
// "DriverDoorOpen" / "DriverDoorClose" sent to the bus.
class DriverDoorSource {
public:
    virtual ~DriverDoorSource() = default;
    // The driver door object, whose animator's current state gives the delay.
    virtual GameObject* driverDoor() const = 0;

protected:
    DriverDoorSource() = default;
    DriverDoorSource(const DriverDoorSource&) = default;
    DriverDoorSource& operator=(const DriverDoorSource&) = default;
};

}  // namespace busline
