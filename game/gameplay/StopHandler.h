#pragma once

namespace busline {

class GameObject;

// What the hub needs from a stop's passenger handler (the pick-up and the
// drop-off handlers implement it next to Component). The hub reaches it with
// GetComponent<StopHandler>() on the handler's object, so the gameplay library
// never depends on the passengers library.
class StopHandler {
public:
    virtual ~StopHandler() = default;

    // The level's roster copy: the object whose RandomCharactersController
    // rides this trip (their `passengers` field).
    virtual void SetPassengers(GameObject* roster) = 0;
    // The stop zone this handler arms (`ParkingController_Pick` or `_Drop`).
    virtual GameObject* ParkingZone() const = 0;

protected:
    StopHandler() = default;
    StopHandler(const StopHandler&) = default;
    StopHandler& operator=(const StopHandler&) = default;
};

}  // namespace busline
