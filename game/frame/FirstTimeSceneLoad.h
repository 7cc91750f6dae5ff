#pragma once
#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"

namespace busline {

// Shows `OnLoad` on the first visit of its scene only, over the whole life of
// the installation; the marker is the scene's name as a store key.
class FirstTimeSceneLoad : public Component {
public:
    Ref<GameObject> OnLoad;

    void Start() override;

    static void Describe(TypeBuilder<FirstTimeSceneLoad>& t);
};

}  // namespace busline
