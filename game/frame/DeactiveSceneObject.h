#pragma once
#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

// Hides its own object when a scene binding (button, animation event) asks.
class DeactiveSceneObject : public Component {
public:
    void Deactivate();

    static void Describe(TypeBuilder<DeactiveSceneObject>& t);
};

}  // namespace busline
