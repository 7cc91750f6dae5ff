#pragma once
#include "core/Component.h"
#include "core/Math.h"
#include "core/TypeRegistry.h"

namespace busline {

// Paints the MeshRenderer on its object in one colour (its own material copy),
// so templates can vary skin, shirts and paint without a material file each.
class RendererTint : public Component {
public:
    Color color{1.0f, 1.0f, 1.0f, 1.0f};

    void Awake() override;
    static void Describe(TypeBuilder<RendererTint>& t) { t.Field("color", &RendererTint::color); }
};

}  // namespace busline
