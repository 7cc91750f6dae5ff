#pragma once
#include "core/Component.h"
#include "core/Ref.h"
#include "core/Transform.h"
#include "core/TypeRegistry.h"

namespace busline {

// The minimap's compass: which way its target faces.
class MinimapCompass : public Component {
public:
    Ref<Transform> target;

    static void Describe(TypeBuilder<MinimapCompass>& t) { t.Field("target", &MinimapCompass::target); }

    void setTarget(Transform* t) { target = t; }
    // 0 north (+Z), 90 east; 0 without a target.
    float heading() const;
    // The needle's screen rotation, degrees counter-clockwise, so it keeps
    // pointing north while the target turns.
    float needleRotation() const { return heading(); }
};

}  // namespace busline
