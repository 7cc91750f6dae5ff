#pragma once
#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

// How the chase camera frames this vehicle normally.
class VehicleCameraSettings : public Component {
public:
    float distance = 14.0f;
    float height = 5.0f;
    static void Describe(TypeBuilder<VehicleCameraSettings>& t) {
        t.Field("distance", &VehicleCameraSettings::distance).Field("height", &VehicleCameraSettings::height);
    }
};

}  // namespace busline
