#pragma once
#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"

namespace busline {

class Light;

// Switches its object's light off while the "Player" object is farther than
// `availableDistance` and back on when it comes closer. At exactly that
// distance the light stays as it is, so it does not flicker on the boundary.
class LightOptimize : public Component {
public:
    float availableDistance = 0.0f;

    void Start() override;
    void Update() override;
    float distance() const { return Distance; }

    static void Describe(TypeBuilder<LightOptimize>& t);

private:
    float Distance = 0.0f;
    Ref<Light> Lightcomponent;
    Ref<GameObject> Player;
};

}  // namespace busline
