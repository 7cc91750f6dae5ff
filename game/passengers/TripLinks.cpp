/*
 * Lookups from the gameplay hub to the selected level, the current vehicle's seats and the chase
 * camera, each passing through references that may be unset. A missing link ends the search early:
 * the lookups give null and the two camera functions change nothing. RestoreVehicleFraming feeds
 * the vehicle's own settings back through FrameChaseCamera.
 */
#include "passengers/TripLinks.h"

#include "core/GameObject.h"
#include "gameplay/GameplayController.h"
#include "gameplay/LevelInfo.h"
#include "passengers/PassengersSitPositions.h"
#include "vehicle/ChaseCamera.h"
#include "vehicle/VehicleCameraSettings.h"

namespace busline {

LevelInfo* CurrentLevel(GameplayController& gameplay) {
    const int index = gameplay.SelectedLevel;
    // Checked while still signed, since -1 cast to size_t would become a huge index. With 5
    // levels, -1 and 5 give null.
    if (index < 0 || index >= static_cast<int>(gameplay.Levels.size())) return nullptr;
    return &gameplay.Levels[static_cast<size_t>(index)];
}

PassengersSitPositions* VehicleSeats(GameplayController& gameplay) {
    if (!gameplay.currentVehicle) return nullptr;
    return gameplay.currentVehicle->GetComponent<PassengersSitPositions>();
}

GameObject* PassengerContainer(GameplayController& gameplay) {
    PassengersSitPositions* seats = VehicleSeats(gameplay);
    return seats ? seats->ParentVehicle.get() : nullptr;
}

void FrameChaseCamera(GameplayController& gameplay, float distance, float height) {
    if (!gameplay.MainCam) return;
    if (auto* camera = gameplay.MainCam->GetComponent<ChaseCamera>()) {
        camera->distance = distance;
        camera->height = height;
    }
}

void RestoreVehicleFraming(GameplayController& gameplay) {
    if (!gameplay.currentVehicle) return;
    if (auto* settings = gameplay.currentVehicle->GetComponent<VehicleCameraSettings>())
        FrameChaseCamera(gameplay, settings->distance, settings->height);
}

}  // namespace busline
