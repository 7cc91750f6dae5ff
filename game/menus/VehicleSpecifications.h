#pragma once
#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

// A showroom vehicle's three ratings, in the range of the showroom's bars.
class VehicleSpecifications : public Component {
public:
    float speedPower = 0.0f;
    float BrakesPower = 0.0f;
    float HandlingPower = 0.0f;

    static void Describe(TypeBuilder<VehicleSpecifications>& t) {
        t.Field("speedPower", &VehicleSpecifications::speedPower)
            .Field("BrakesPower", &VehicleSpecifications::BrakesPower)
            .Field("HandlingPower", &VehicleSpecifications::HandlingPower);
    }
};

}  // namespace busline
