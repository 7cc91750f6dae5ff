#pragma once

namespace busline {

class GameplayController;
class PassengersSitPositions;
struct LevelInfo;
class GameObject;

// The hub's current level and bus, as the trip components reach them.
// Each returns null when the scene lacks the piece.
LevelInfo* CurrentLevel(GameplayController& gameplay);
PassengersSitPositions* VehicleSeats(GameplayController& gameplay);
GameObject* PassengerContainer(GameplayController& gameplay);

// The chase camera's framing: a stop's own viewpoint, or the bus's usual one.
void FrameChaseCamera(GameplayController& gameplay, float distance, float height);
void RestoreVehicleFraming(GameplayController& gameplay);

}  // namespace busline
