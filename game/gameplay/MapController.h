#pragma once
#include <vector>

#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

class GameplayController;
class MinimapMarker;

// Keeps a scene's listed markers off the minimap from creation on.
class MapController : public Component {
public:
    Ref<GameplayController> gpController;
    std::vector<Ref<MinimapMarker>> mapPoints;

    void Awake() override;
    static void Describe(TypeBuilder<MapController>& t);
};

}  // namespace busline
