#pragma once
#include <string>

#include "core/Component.h"
#include "core/Math.h"
#include "core/TypeRegistry.h"

namespace busline {

// A point of interest shown on every minimap of the world while the
// component is enabled and its object active. Disabling it hides it;
// destroying its object removes it.
class MinimapMarker : public Component {
public:
    std::string icon;
    Color color;
    bool clampToBorder = false;  // outside the map, show it pinned to the edge

    static void Describe(TypeBuilder<MinimapMarker>& t);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace busline
