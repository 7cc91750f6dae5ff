#pragma once
#include <string>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/Transform.h"
#include "core/TypeRegistry.h"

namespace busline {

// Shows how far the device is tilted: turns `needle` (its own transform by
// default) by the tilt axis, maxDegrees at full lock, clockwise for right.
class TiltIndicator : public Component {
public:
    std::string axis = "Tilt";
    float maxDegrees = 30.0f;
    Ref<Transform> needle;

    void Update() override;

    static void Describe(TypeBuilder<TiltIndicator>& t) {
        t.Field("axis", &TiltIndicator::axis).Field("maxDegrees", &TiltIndicator::maxDegrees).Field("needle", &TiltIndicator::needle);
    }
};

}  // namespace busline
