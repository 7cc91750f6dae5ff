/*
 * Fills the registry it is given with the ten component classes of the passenger trip, each under
 * a name string.
 */
#include "passengers/PassengersTypes.h"

#include "core/TypeRegistry.h"
#include "passengers/CharacterWalk.h"
#include "passengers/DoorSettingsController.h"
#include "passengers/DoorSound.h"
#include "passengers/MoveCharacter.h"
#include "passengers/ParkingController.h"
#include "passengers/MoodController.h"
#include "passengers/PassengersDropHandler.h"
#include "passengers/PassengersPickHandler.h"
#include "passengers/PassengersSitPositions.h"
#include "passengers/RandomCharactersController.h"

namespace busline {

// Each string is spelled like its class but is separate from it, so renaming a class leaves the
// registered name as it was. A further component needs a line of its own here to be registered
// with these.
void RegisterPassengersTypes(TypeRegistry& types) {
    types.Add<PassengersSitPositions>("PassengersSitPositions");
    types.Add<MoveCharacter>("MoveCharacter");
    types.Add<CharacterWalk>("CharacterWalk");
    types.Add<DoorSettingsController>("DoorSettingsController");
    types.Add<RandomCharactersController>("RandomCharactersController");
    types.Add<ParkingController>("ParkingController");
    types.Add<PassengersPickHandler>("PassengersPickHandler");
    types.Add<PassengersDropHandler>("PassengersDropHandler");
    types.Add<MoodController>("MoodController");
    types.Add<DoorSound>("DoorSound");
}

}  // namespace busline
