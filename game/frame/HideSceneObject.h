#pragma once
#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

// Hides its own object when a scene binding (button, animation event) asks.
class HideSceneObject : public Component {
public:
    void HideObject();

    static void Describe(TypeBuilder<HideSceneObject>& t);
};

}  // namespace busline
